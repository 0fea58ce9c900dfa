#include "app/shell/BaseTableViewController.h"

#include <algorithm>

#include "app/shell/QORRefreshTableHeaderView.h"
#include "sys/Dates.h"
#include "sys/RunLoop.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace orv {

BaseViewRefreshEntity* BaseTableViewController::find(std::map<int, BaseViewRefreshEntity>& dict,
                                                     const ui::ScrollView& table) {
    auto it = dict.find(table.tag());
    return it != dict.end() && it->second.table.get() == &table ? &it->second : nullptr;
}

void BaseTableViewController::addTopRefreshView(const std::shared_ptr<ui::TableView>& table) {
    int tag = table->tag();
    if (table->viewWithTag(tag - kHeaderTagOffset)) return;
    double height = table->bounds().size.height;
    auto header = QORRefreshTableHeaderView::initWithFrame({0, -height, table->frame().size.width, height},
                                                           QORRefreshTableHeaderView::kHeader);
    header->setDelegate(weakSelf<BaseTableViewController>());
    header->setBackgroundColor(gfx::Color::clear());
    header->setTag(tag - kHeaderTagOffset);
    table->addSubview(header);
    refreshDict_[tag] = BaseViewRefreshEntity{header, table, false, std::nullopt};
    header->refreshLastUpdatedDate();
}

void BaseTableViewController::addBottomRefreshView(const std::shared_ptr<ui::TableView>& table) {
    int tag = table->tag();
    if (table->viewWithTag(tag - kFooterTagOffset)) return;
    double screenHeight = ui::Screen::mainScreen().bounds().size.height;
    auto footer = QORRefreshTableHeaderView::initWithFrame(
        {0, screenHeight - 20, table->frame().size.width, table->bounds().size.height}, QORRefreshTableHeaderView::kFooter);
    footer->setDelegate(weakSelf<BaseTableViewController>());
    footer->setBackgroundColor(gfx::Color::clear());
    footer->setTag(tag - kFooterTagOffset);
    table->addSubview(footer);
    refreshBottomDict_[tag] = BaseViewRefreshEntity{footer, table, false, std::nullopt};
}

void BaseTableViewController::scrollViewDidScroll(ui::ScrollView& table, bool isloading) {
    if (!table.isDragging()) return;
    double y = table.contentOffset().y;
    if (y < 0) {
        if (auto* header = find(refreshDict_, table); header && header->refreshHeaderView->mode() != QORRefreshTableHeaderView::kFooter)
            header->refreshHeaderView->qorRefreshScrollViewDidScroll(table);
        return;
    }
    auto* footer = find(refreshBottomDict_, table);
    if (!footer || footer->refreshHeaderView->mode() != QORRefreshTableHeaderView::kFooter) return;
    auto& view = *footer->refreshHeaderView;
    gfx::Rect frame = table.frame();
    view.setFrame({0, std::max(frame.size.height, table.contentSize().height), frame.size.width, frame.size.height});
    if (isloading) {
        view.setState(QORRefreshTableHeaderView::kLoading);
    } else if (shouldReloadMore(*footer->table)) {
        view.setState(QORRefreshTableHeaderView::kNormal);
        view.qorRefreshScrollViewDidScroll(table);
    } else {
        table.setContentInset({});
        view.setState(QORRefreshTableHeaderView::kNoMore);
    }
}

void BaseTableViewController::scrollViewDidEndDragging(ui::ScrollView& table, bool willDecelerate) {
    (void)willDecelerate;
    downloadImageList();
    if (auto* header = find(refreshDict_, table)) header->refreshHeaderView->qorRefreshScrollViewDidEndDragging(table);
    if (auto* footer = find(refreshBottomDict_, table)) footer->refreshHeaderView->qorRefreshScrollViewDidEndDragging(table);
}

void BaseTableViewController::refreshHeaderViewTimeText(ui::ScrollView& table) {
    if (auto* header = find(refreshDict_, table)) header->refreshHeaderView->setState(QORRefreshTableHeaderView::kPulling);
}

void BaseTableViewController::doneLoadingTableViewData(ui::ScrollView& table) {
    auto* header = find(refreshDict_, table);
    // A header left loading by a pull-down that was followed by a scroll down must end too, or a
    // later short drag would rest on "正在刷新..." with nothing loading.
    bool headerLoading = header && header->refreshHeaderView->state() == QORRefreshTableHeaderView::kLoading;
    auto finish = [&table](BaseViewRefreshEntity& record) {
        record.isloading = false;
        record.lastDate = sys::Dates::now();
        record.refreshHeaderView->qorRefreshScrollViewDataSourceDidFinishedLoading(table);
    };
    if (table.contentOffset().y < 0) {
        if (header) finish(*header);
        return;
    }
    if (auto* footer = find(refreshBottomDict_, table)) finish(*footer);
    if (headerLoading) finish(*header);
}

void BaseTableViewController::scrollViewDidEndDecelerating(ui::ScrollView& table) {
    (void)table;
    downloadImageList();
}

void BaseTableViewController::reloadTableViewDataSourcePullDown(ui::TableView& table) {
    if (auto* header = find(refreshDict_, table)) header->isloading = true;
}

BaseViewRefreshEntity* BaseTableViewController::recordOf(QORRefreshTableHeaderView& view) {
    if (view.mode() == QORRefreshTableHeaderView::kFooter) {
        auto it = refreshBottomDict_.find(view.tag() + kFooterTagOffset);
        return it == refreshBottomDict_.end() ? nullptr : &it->second;
    }
    auto it = refreshDict_.find(view.tag() + kHeaderTagOffset);
    return it == refreshDict_.end() ? nullptr : &it->second;
}

void BaseTableViewController::qorRefreshTableHeaderDidTriggerRefresh(QORRefreshTableHeaderView& view) {
    auto* record = recordOf(view);
    if (!record) return;
    bool footer = view.mode() == QORRefreshTableHeaderView::kFooter;
    if (footer && !shouldReloadMore(*record->table)) return;
    std::weak_ptr<ui::TableView> table = record->table;
    auto self = std::static_pointer_cast<BaseTableViewController>(shared_from_this());
    sys::RunLoop::main().performAfterDelay<BaseTableViewController>(
        kHookDelay, self, [table, footer](BaseTableViewController& screen) {
            auto t = table.lock();
            if (!t) return;
            if (footer) screen.reloadTableViewDataSourcePullup(*t);
            else screen.reloadTableViewDataSourcePullDown(*t);
        });
}

bool BaseTableViewController::qorRefreshTableHeaderDataSourceIsLoading(QORRefreshTableHeaderView& view) {
    auto* record = recordOf(view);
    return record && record->isloading;
}

std::optional<double> BaseTableViewController::qorRefreshTableHeaderDataSourceLastUpdated(QORRefreshTableHeaderView&) {
    return sys::Dates::now();
}

}  // namespace orv
