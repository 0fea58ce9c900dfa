#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/library/SharedFilterDict.h"
#include "app/network/UIReloadDataDelegate.h"
#include "app/shell/BaseViewController.h"
#include "ui/TableView.h"

namespace orv {

class FilterDataEntity;
class FilterDelegate;
class FilterDistribute;
class FilterGroupEntity;
class FilterHistoryItem;

// The "分类" panel: slides in from the right over the library, lists the filter groups (all but
// "order") and the values of the selected one, reports every value tap, and on closing records
// the condition in the history and reports its title. The host frames the view, tags it, adds it
// to its own view and then calls requestFilerWithType. Main thread only; made with make_shared.
class NewFilterViewController : public BaseViewController,
                                public UIReloadDataDelegate,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr double kSlideSeconds = 0.2;
    static constexpr double kRemoveDelay = 0.3;
    static constexpr double kRowHeight = 52;
    static constexpr double kGroupWidth = 85;
    static constexpr double kStripWidth = 126;   // the transparent strip left of the columns
    static constexpr int kGroupTableTag = 1;
    static constexpr int kValueTableTag = 2;

    NewFilterViewController();
    ~NewFilterViewController() override;
    std::string className() const override { return "NewFilterViewController"; }

    void setFilterType(std::string key) { filterType_ = std::move(key); }
    void setFilterOrder(std::optional<std::string> order) { filterOrder_ = std::move(order); }
    void setDefaultFilterDic(FilterDict defaults) { defaultFilterDic_ = std::move(defaults); }
    void setDelegate(std::weak_ptr<FilterDelegate> delegate) { delegate_ = std::move(delegate); }

    void requestFilerWithType(const std::string& key);
    void doFilterAndHideFilterView();
    void hideFilterView();
    void removeFilterView();
    void recordFilterHistory();
    std::optional<std::string> getFilterResultTitle();
    bool isAllValueAreAllOrDefault() const;
    void reLayout();
    void SelectCurrentKey();
    void SelectCurrentGroup();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) override;
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The groups the group column lists: every group but "order", in order.
    std::vector<std::shared_ptr<FilterGroupEntity>> visibleGroups() const;
    const std::shared_ptr<FilterDataEntity>& dataEntity() const { return dataEntity_; }
    const FilterDict& defaultFilterDic() const { return defaultFilterDic_; }
    const std::optional<std::string>& filterOrder() const { return filterOrder_; }
    const std::shared_ptr<FilterHistoryItem>& currentHistoryItem() const { return currentHistoryItem_; }
    const std::shared_ptr<FilterDistribute>& filterDistribute() const { return filterDistribute_; }
    int selectedGroupIndex() const { return selectedGroupIndex_; }
    bool bFilterChanged() const { return bFilterChanged_; }
    ui::TableView& tableLeft() const { return *tableLeft_; }
    ui::TableView& tableRight() const { return *tableRight_; }
    ui::View& backgroundView() const { return *backgroundView_; }

private:
    void initTableView();
    std::shared_ptr<FilterGroupEntity> selectedGroup() const;
    std::optional<std::string> currentValue(const FilterGroupEntity& group) const;
    // Moves the views to their places off the right edge (out) or in.
    void placeColumns(bool in);

    std::string filterType_;
    std::optional<std::string> filterOrder_;
    FilterDict defaultFilterDic_;
    std::weak_ptr<FilterDelegate> delegate_;
    std::shared_ptr<FilterDistribute> filterDistribute_;
    std::shared_ptr<FilterDataEntity> dataEntity_;
    std::shared_ptr<FilterHistoryItem> currentHistoryItem_;
    int selectedGroupIndex_ = 0;
    bool bFilterChanged_ = false;
    std::shared_ptr<ui::TableView> tableLeft_, tableRight_;
    std::shared_ptr<ui::View> backgroundView_;
};

}  // namespace orv
