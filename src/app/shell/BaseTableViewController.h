#pragma once
#include <map>
#include <memory>

#include "app/shell/BaseViewController.h"
#include "app/shell/BaseViewRefreshEntity.h"
#include "app/shell/QORRefreshTableHeaderDelegate.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class ScrollView;
class TableView;
}

namespace orv {

// A base screen whose tables refresh by pulling down and load more by pulling up. Each registered
// table (known by its tag T) gets a header tagged T - 10000 and a footer tagged T - 20000; the
// subclass forwards the table's scrolling and overrides the hooks, which run 0.2 s after the
// user let go (not at all once the screen is gone).
class BaseTableViewController : public BaseViewController,
                                public QORRefreshTableHeaderDelegate,
                                public ui::TableViewDelegate {
public:
    static constexpr int kHeaderTagOffset = 10000;
    static constexpr int kFooterTagOffset = 20000;
    static constexpr double kHookDelay = 0.2;

    std::string className() const override { return "BaseTableViewController"; }

    void addTopRefreshView(const std::shared_ptr<ui::TableView>& table);
    void addBottomRefreshView(const std::shared_ptr<ui::TableView>& table);
    using ui::TableViewDelegate::scrollViewDidScroll;
    void scrollViewDidScroll(ui::ScrollView& table, bool isloading);
    void scrollViewDidEndDragging(ui::ScrollView& table, bool willDecelerate) override;
    void refreshHeaderViewTimeText(ui::ScrollView& table);
    void doneLoadingTableViewData(ui::ScrollView& table);
    void scrollViewDidEndDecelerating(ui::ScrollView& table) override;

    // Hooks.
    virtual void reloadTableViewDataSourcePullDown(ui::TableView& table);
    virtual void reloadTableViewDataSourcePullup(ui::TableView& table) { (void)table; }
    virtual bool shouldReloadMore(ui::TableView& table) {
        (void)table;
        return false;
    }
    virtual void downloadImageList() {}

    void qorRefreshTableHeaderDidTriggerRefresh(QORRefreshTableHeaderView& view) override;
    bool qorRefreshTableHeaderDataSourceIsLoading(QORRefreshTableHeaderView& view) override;
    std::optional<double> qorRefreshTableHeaderDataSourceLastUpdated(QORRefreshTableHeaderView& view) override;

    // Keyed by the table's tag.
    const std::map<int, BaseViewRefreshEntity>& refreshDict() const { return refreshDict_; }
    const std::map<int, BaseViewRefreshEntity>& refreshBottomDict() const { return refreshBottomDict_; }

private:
    BaseViewRefreshEntity* recordOf(QORRefreshTableHeaderView& view);
    static BaseViewRefreshEntity* find(std::map<int, BaseViewRefreshEntity>& dict, const ui::ScrollView& table);

    std::map<int, BaseViewRefreshEntity> refreshDict_;
    std::map<int, BaseViewRefreshEntity> refreshBottomDict_;
};

}  // namespace orv
