/*
 * Declares a single object that a table, two drop-down panels, a filter panel and the list's cells
 * can all call back into through the delegate interfaces it inherits. Row taps, filter changes and
 * scrolling come in through the overrides, and the list, the panels and the paging flags they
 * share are private members. Callers outside can set just the media type and the title; the rest
 * of the state is exposed through read-only accessors. The controller must be owned by a
 * shared_ptr before weakAs is used.
 */
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/library/ChannellistSubTableDelegate.h"
#include "app/library/FilterDelegate.h"
#include "app/library/TivoraMediaUrl.h"
#include "app/library/VideoSearchResultCellDelegate.h"
#include "app/network/UIReloadDataDelegate.h"
#include "app/shell/BaseTableViewController.h"
#include "ui/TableViewDataSource.h"

namespace ui {
class Image;
class View;
}

namespace orv {

// Forward declarations are enough because this header uses these types through shared_ptr or by
// reference; code that looks inside them needs their full headers.
class ChannelListDistribute;
class FilterHistoryItem;
class ListPageSportTypeMediaEntity;
class NewFilterViewController;
class UISubTableViewOfChannelList;

// The video library: a top bar with the history and order drop-downs, a table of videos loaded
// page by page, the "分类" filter panel, and a tap on a row plays the video full screen. Each
// showing asks for the filter definitions again, and their answer for page 1. Main thread only;
// made with std::make_shared, then setMediaType and setTitle.
class ChannelListViewController : public BaseTableViewController,
                                  public UIReloadDataDelegate,
                                  public ui::TableViewDataSource,
                                  public ChannellistSubTableDelegate,
                                  public FilterDelegate,
                                  public VideoSearchResultCellDelegate {
public:
    // The five tag values differ from one another; a new one must not repeat any of them if views
    // are to be told apart by tag.
    static constexpr int kListTableTag = 121105009;
    static constexpr int kFilterViewTag = 1001;
    static constexpr int kHistoryButtonTag = 121105004;
    static constexpr int kOrderButtonTag = 121105005;
    static constexpr int kOrderLabelTag = 121105006;
    static constexpr double kTopBarHeight = 35;
    static constexpr double kRowHeight = 93.0;

    ChannelListViewController();
    ~ChannelListViewController() override;
    std::string className() const override { return "ChannelListViewController"; }

    int mediaType() const { return mediaType_; }
    // Stores the number and does nothing else: no request is sent and no view is refreshed by this
    // call.
    void setMediaType(int mediaType) { mediaType_ = mediaType; }
    // The title the menu gives is kept aside: a definitions answer brings it back.
    void setTitle(std::string title);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    void ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) override;
    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    void WriteFilterCacheData();
    void rightBarButtonPressed();
    void initFilterView(const std::string& mediaKey);

    // The top bar and the drop-downs.
    void initTopView();
    static std::shared_ptr<ui::Image> drawTopbgImage();
    void initTypeTable();
    void loadTopButton();
    void topButtonLeftTouchUpInside();
    void topButtonRightTouchUpInside();
    void loadSubTableView();
    // Both drop-downs report here, so the panel argument is what tells a history pick from an
    // order pick. A row of -1 is not an index into either list.
    void tableViewDidSelect(int row, UISubTableViewOfChannelList& panel) override;
    void tableViewDidOperateSubTableView(int tableType) override;
    void subTableViewCloseAnimationStart() override;
    void saveOrderToFilterHistory();
    bool isAllValueAreAllOrDefault(const FilterHistoryItem& item);
    std::string filterResultTitle(const FilterHistoryItem& item);
    void refreshOrderBtnWithDic(const FilterDict& condition);
    void changeOrderBtnToOrderCode(const std::string& code);
    void loadNavigationBarTitleButton(const std::string& title);

    // The filter panel's host.
    void filterChanged(const SharedFilterDict& condition) override;
    // An empty optional means no title was passed, which is distinct from an empty string.
    void filterFinished(const std::optional<std::string>& title) override;
    std::optional<std::string> englishCodeToOrder() override;
    std::optional<std::string> chineseStringToOrder() override;

    // Paging.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void reloadTableViewDataSourcePullDown(ui::TableView& table) override;
    void reloadTableViewDataSourcePullup(ui::TableView& table) override;
    bool shouldReloadMore(ui::TableView& table) override;

    // Playing.
    void onClickCell(const std::shared_ptr<VideoSearchResultItemEntity>& item) override;
    void showMediaDetail(const std::shared_ptr<ListPageSportTypeMediaEntity>& video);
    // The result has the type playVideo takes, so a missing URL can be handed on as nullopt
    // without a separate check.
    static std::optional<std::string> getPlayingURLStringWithMpurlString(const std::optional<std::string>& mpurl);
    static std::optional<std::vector<TivoraMediaUrl>> parsePlayOrDownloadUrls(const std::string& text);
    void playVideo(const std::optional<std::string>& url);

    const std::shared_ptr<ChannelListDistribute>& distribute() const { return distribute_; }
    // Returns a reference to the live list, not a copy. Later changes to the list show through it,
    // and iterators taken from it may become invalid, so copy the vector to keep a snapshot.
    const std::vector<std::shared_ptr<ListPageSportTypeMediaEntity>>& mediaListArray() const { return mediaListArray_; }
    const std::shared_ptr<ui::TableView>& listTable() const { return listTable_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<UISubTableViewOfChannelList>& subTable_histrory() const { return subTable_histrory_; }
    const std::shared_ptr<UISubTableViewOfChannelList>& subTable_order() const { return subTable_order_; }
    const std::shared_ptr<NewFilterViewController>& filterController() const { return filterController_; }
    int currentType() const { return currentType_; }
    bool isScrollToTop() const { return isScrollToTop_; }
    bool isUseDefaultFilter() const { return isUseDefaultFilter_; }

private:
    // Gives a weak pointer to this controller seen as T, for example weakAs<FilterDelegate>(). The
    // dynamic cast is needed because the interfaces are siblings of the base class, not derived
    // from it; if the object is not a T the result is empty. The temporary shared_ptr ends with
    // the return, so the holder does not keep the controller alive and must lock the pointer
    // before each use. shared_from_this throws in the constructor, where no shared_ptr owns the
    // object yet.
    template <class T>
    std::weak_ptr<T> weakAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    void askForFirstPage();

    std::shared_ptr<ChannelListDistribute> distribute_;
    std::vector<std::shared_ptr<ListPageSportTypeMediaEntity>> mediaListArray_;
    int mediaType_ = 0;
    // This pointer and the view and panel pointers below have no initializer, so they and their
    // accessors give null until something is assigned.
    std::shared_ptr<ui::TableView> listTable_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<UISubTableViewOfChannelList> subTable_histrory_, subTable_order_;
    std::shared_ptr<NewFilterViewController> filterController_;
    // Unlike mediaType_, this value and the two flags below have no setter, so just this class's
    // own code can change them.
    int currentType_ = 0;
    bool isScrollToTop_ = false;
    bool isUseDefaultFilter_ = false;
    std::optional<std::string> menuTitle_;
    // Can own an object of any type, and still destroys it correctly. While it is held, that
    // object's address cannot be reused, so comparing pointers with a later object is reliable.
    std::shared_ptr<const void> lastDefinitions_;
    // Recursive, so a method holding it can call another that locks it on the same thread without
    // deadlock. It therefore holds back other threads, not nested calls, and each lock needs its
    // own unlock.
    std::recursive_mutex topButtonLock_;
};

}  // namespace orv
