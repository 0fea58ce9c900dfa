#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/live/ChannelMenu.h"
#include "app/network/RequestDelegate.h"
#include "ui/ActionSheet.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}

namespace orv {

class ChannelEntity;
class DistributeBase;
class MXSectionView;

// The drawer's left side: the sign-in row, then one row per channel under "频道". It loads the
// channel list from the cache and then the network, hands the first channel to the live screen on
// top, and a row pick puts a new stack in the drawer's centre (a live screen, or the library for
// the "video" entry). It is the program's frame: the one place that knows both kinds of centre.
class MXLeftSideViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::ActionSheetDelegate,
                                 public RequestDelegate,
                                 public ChannelMenu {
public:
    // Made with init(): the channel header comes with it.
    static std::shared_ptr<MXLeftSideViewController> init();
    std::string className() const override { return "MXLeftSideViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // 0 the cache only, 2 the network.
    void requestChannelInfoWithSourceType(int sourceType) override;
    void RequestFinish(std::shared_ptr<RequestEntity> result) override;

    void loginBtnClicked();
    void settingBtnClicked();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return _tableView; }
    const std::shared_ptr<MXSectionView>& sectionView() const { return _sectionView; }
    const std::vector<std::shared_ptr<ChannelEntity>>& DataSourceArray() const { return DataSourceArray_; }
    int currentIndex() const { return currentIndex_; }
    const std::string& loginName() const { return loginName_; }
    const std::shared_ptr<ui::ActionSheet>& actionSheet() const { return actionSheet_; }
    const std::shared_ptr<ui::Button>& loginBtn() const { return loginBtn_; }
    const std::shared_ptr<ui::Label>& loginLabel() const { return loginLabel_; }

    static constexpr const char* kLibraryTitle = "TivoraOrvaline视频";
    static constexpr const char* kSignOutTitle = "退出登录";
    static constexpr double kMenuMargin = 80;

private:
    MXLeftSideViewController() = default;
    ui::ViewController* topScreen() const;
    void showCentre(const std::shared_ptr<ui::ViewController>& root);
    void selectCurrentRow();
    void refreshLoginName();

    std::shared_ptr<ui::TableView> _tableView;
    std::shared_ptr<MXSectionView> _sectionView;
    std::vector<std::shared_ptr<ChannelEntity>> DataSourceArray_;
    int currentIndex_ = 0;
    std::string loginName_;
    std::shared_ptr<ui::ImageView> loginBgView_;
    std::shared_ptr<ui::Button> loginBtn_;
    std::shared_ptr<ui::Label> loginLabel_;
    std::shared_ptr<ui::ActionSheet> actionSheet_;
    std::shared_ptr<DistributeBase> dataDistribute_;
};

}  // namespace orv
