/*
 * Runs the sliding filter panel: groups on the left, the selected group's values on the right, and
 * one history item that carries the condition while the user taps. requestFilerWithType asks for
 * definitions, and ReloadDataWithType takes them in and fills in defaults. A tap on a value
 * changes the condition and tells the delegate at once. Touching the panel's own view slides it
 * out; if a value was changed, the condition is first recorded in FilterHistoryManager and then
 * reported as finished. The "order" group gets no row, since its value comes from the host.
 */
#include "app/library/NewFilterViewController.h"

#include "app/library/FilterDelegate.h"
#include "app/library/FilterDistribute.h"
#include "app/library/FilterGroupCell.h"
#include "app/library/FilterHistoryItem.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/FilterKeyCell.h"
#include "app/library/FilterTitles.h"
#include "app/network/DisToUIDelegateEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/FilterGroupEntity.h"
#include "app/service/FilterItemEntity.h"
#include "app/utility/Utility_SystemInfo.h"
#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace orv {

namespace {
const char* const kGroupCell = "FilterGroupCell";
const char* const kKeyCell = "FilterKeyCell";

// Media keys whose definitions follow the library's order.
bool followsOrder(const std::string& key) {
    return key == "entertainments" || key == "orvaline" || key == "sport" || key == "news";
}

std::shared_ptr<ui::TableView> column(int tag, gfx::Color background, gfx::Color separator) {
    // The frame stays empty here; placeColumns sets it before the table is slid in.
    auto table = std::make_shared<ui::TableView>(gfx::Rect{});
    table->setTag(tag);
    table->setRowHeight(NewFilterViewController::kRowHeight);
    table->setBounces(true);
    table->setShowsVerticalScrollIndicator(false);
    table->setSeparatorInset({});
    table->setBackgroundColor(background);
    table->setSeparatorColor(separator);
    return table;
}
}  // namespace

NewFilterViewController::NewFilterViewController() : filterDistribute_(std::make_shared<FilterDistribute>()) {}

NewFilterViewController::~NewFilterViewController() = default;

void NewFilterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    filterDistribute_->setReloadDelegate(weakSelf<NewFilterViewController>());
    initTableView();
    // Must exist before definitions arrive, because currentValue reads its map without a check.
    currentHistoryItem_ = std::make_shared<FilterHistoryItem>();
    auto& history = *FilterHistoryManager::sharedInstance();
    if (history.shouldDisplayLastFilterHistory()) {
        // Entry 0 is a recent one only while there is more than the final entry.
        if (history.filterHistoryArray().size() > 1) {
            // Copies the contents into the panel's own map, so taps do not alter the stored entry.
            if (auto newest = history.GetFilterHistoryByIndex(0))
                *currentHistoryItem_->GetFilterDict() = *newest->GetFilterDict();
        }
    }
    bFilterChanged_ = false;
}

void NewFilterViewController::initTableView() {
    // The view is replaced by a clear one of the same frame, so the host stays visible in the
    // strip that the columns leave free on the left.
    auto transparent = std::make_shared<ui::View>(view()->frame());
    transparent->setBackgroundColor(gfx::Color::clear());
    setView(transparent);

    auto weak = weakSelf<NewFilterViewController>();
    tableLeft_ = column(kGroupTableTag, gfx::Color::rgb(84, 84, 84), gfx::Color::rgb(41, 41, 41, 0.3));
    tableRight_ = column(kValueTableTag, gfx::Color::rgb(59, 59, 59), gfx::Color::rgb(41, 41, 41, 0.5));
    for (const auto& table : {tableLeft_, tableRight_}) {
        table->setDataSource(weak);
        table->setDelegate(weak);
    }
    backgroundView_ = std::make_shared<ui::View>();
    backgroundView_->setBackgroundColor(gfx::Color::rgb(17, 17, 17));
}

// The tables come from initTableView, so the view has to be loaded before this call. The reloads
// show whatever definitions are already held, without waiting for an answer.
void NewFilterViewController::requestFilerWithType(const std::string& key) {
    filterType_ = key;
    filterDistribute_->request(0, key);
    tableLeft_->reloadData();
    tableRight_->reloadData();
    // A second request with another source type. Its successful answer replaces the record of the
    // first, so ReloadDataWithType must cope with running again after the user has begun to tap.
    filterDistribute_->request(2, key);
}

// Left-column rows and selectedGroupIndex_ count in this filtered list, not in contentArray().
// With the groups "order", "region", "cate", row 0 is "region" although it stands at position 1 in
// the definitions.
std::vector<std::shared_ptr<FilterGroupEntity>> NewFilterViewController::visibleGroups() const {
    std::vector<std::shared_ptr<FilterGroupEntity>> groups;
    if (!dataEntity_) return groups;
    for (const auto& group : dataEntity_->contentArray())
        if (group->key() != "order") groups.push_back(group);
    return groups;
}

// Null before definitions arrive, and also when new definitions have fewer groups than the
// selected index needs.
std::shared_ptr<FilterGroupEntity> NewFilterViewController::selectedGroup() const {
    auto groups = visibleGroups();
    if (selectedGroupIndex_ < 0 || selectedGroupIndex_ >= int(groups.size())) return nullptr;
    return groups[size_t(selectedGroupIndex_)];
}

std::optional<std::string> NewFilterViewController::currentValue(const FilterGroupEntity& group) const {
    if (!group.key()) return std::nullopt;
    const auto& condition = *currentHistoryItem_->GetFilterDict();
    auto it = condition.find(*group.key());
    if (it == condition.end()) return std::nullopt;
    return it->second;
}

void NewFilterViewController::placeColumns(bool in) {
    const double w = view()->bounds().width(), h = view()->bounds().height();
    // With a single group the left column is not shown, so the background starts where the value
    // column does.
    const bool single = visibleGroups().size() == 1;
    if (in) {
        // Older systems lay the value column out under a bottom bar.
        const double valueHeight = Utility_SystemInfo::systemVersionBelow("5.0") ? h - 44 : h;
        backgroundView_->setFrame({single ? 211.0 : kStripWidth, 0, w, h});
        tableLeft_->setFrame({kStripWidth, 0, kGroupWidth, h});
        // The value column takes what is left of the width: in a view 320 wide it gets 320 - 211 =
        // 109.
        tableRight_->setFrame({211, 0, w - 211, valueHeight});
    } else {
        // The resting place outside: each column starts at or beyond the right edge w, with the
        // value column kGroupWidth further on, so both slide in side by side.
        backgroundView_->setFrame({single ? w + kGroupWidth : w, 0, w, h});
        tableLeft_->setFrame({w, 0, kGroupWidth, h});
        tableRight_->setFrame({w + kGroupWidth, 0, w - kGroupWidth, h});
    }
}

void NewFilterViewController::reLayout() {
    // Added first, so that it lies beneath both tables.
    view()->addSubview(backgroundView_);
    view()->addSubview(tableRight_);
    if (visibleGroups().size() != 1) view()->addSubview(tableLeft_);
    // Sets the starting frames outside the view; without this the columns would slide from
    // wherever they were last placed.
    placeColumns(false);
    ui::animate(kSlideSeconds, ui::AnimationCurve::EaseInOut, [this] { placeColumns(true); });
}

void NewFilterViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Runs before the selections, so the tables are in the view and have their frames when rows
    // are selected and scrolled to.
    reLayout();
    SelectCurrentKey();
    SelectCurrentGroup();
}

void NewFilterViewController::ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) {
    if (!reload || reload->returnType() != 0) return;
    if (!filterDistribute_->dataEntity()) return;
    dataEntity_ = filterDistribute_->dataEntity();
    // Applied before the defaults are read below, because it can change which value
    // getDefaultItemEntity returns. It works on the record shared with filterDistribute_, not on a
    // copy.
    if (followsOrder(filterType_) && filterOrder_) dataEntity_->changeDefaultKeyByOrder(*filterOrder_);
    // Once the user has tapped a value, a later answer must not undo it.
    if (!FilterHistoryManager::sharedInstance()->shouldDisplayLastFilterHistory() && !bFilterChanged_) {
        // Skipped when the panel started from the newest history entry, whose values must stay.
        // Otherwise a later answer's defaults overwrite those of an earlier one.
        for (const auto& group : visibleGroups()) {
            if (group->list().empty() || !group->key()) continue;
            if (auto item = group->getDefaultItemEntity(); item && item->key())
                currentHistoryItem_->AddFilterHistoryItemDataByGroupKey(*group->key(), *item->key());
        }
    }
    tableLeft_->reloadData();
    tableRight_->reloadData();
    // The rows are new after the reload, so both selections are made again from the condition and
    // the group index.
    SelectCurrentKey();
    SelectCurrentGroup();
}

int NewFilterViewController::tableViewNumberOfRowsInSection(ui::TableView& tableView, int) {
    // The tables are told apart by pointer; anything but the left one is treated as the value
    // column.
    if (&tableView == tableLeft_.get()) return int(visibleGroups().size());
    auto group = selectedGroup();
    return group ? int(group->list().size()) : 0;
}

double NewFilterViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> NewFilterViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                           const ui::IndexPath& indexPath) {
    const auto row = size_t(indexPath.row);
    if (&tableView == tableLeft_.get()) {
        auto cell = std::dynamic_pointer_cast<FilterGroupCell>(tableView.dequeueReusableCellWithIdentifier(kGroupCell));
        // The cast gives null both when there is no cell to reuse and when the cell is of another
        // class.
        if (!cell) cell = std::make_shared<FilterGroupCell>(kGroupCell);
        auto groups = visibleGroups();
        cell->label().setText(row < groups.size() ? groups[row]->title().value_or("") : "");
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<FilterKeyCell>(tableView.dequeueReusableCellWithIdentifier(kKeyCell));
    if (!cell) cell = std::make_shared<FilterKeyCell>(kKeyCell);
    auto group = selectedGroup();
    if (!group || row >= group->list().size()) return cell;
    const auto& item = group->list()[row];
    cell->label().setText(item->title().value_or(""));
    // Selecting while the cell is being made marks the chosen row even when it first scrolls into
    // view. It neither animates nor scrolls.
    if (item->key() && item->key() == currentValue(*group)) tableView.selectRowAtIndexPath(indexPath, false, ui::TableViewScrollPosition::None);
    return cell;
}

void NewFilterViewController::SelectCurrentKey() {
    auto group = selectedGroup();
    if (!group || group->list().empty()) return;
    // Row 0 stands in when the group has no value in the condition or no longer offers it. Only
    // the display is affected; the condition is left as it is.
    int row = 0;
    auto value = currentValue(*group);
    for (size_t n = 0; n < group->list().size(); ++n) {
        if (value && group->list()[n]->key() == value) {
            row = int(n);
            break;
        }
    }
    tableRight_->selectRowAtIndexPath(ui::IndexPath::forRow(row, 0), false, ui::TableViewScrollPosition::Bottom);
}

void NewFilterViewController::SelectCurrentGroup() {
    // Before definitions arrive the count is 0, so even index 0 stops here.
    if (selectedGroupIndex_ >= int(visibleGroups().size())) return;
    tableLeft_->selectRowAtIndexPath(ui::IndexPath::forRow(selectedGroupIndex_, 0), false, ui::TableViewScrollPosition::None);
}

void NewFilterViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (&tableView == tableLeft_.get()) {
        selectedGroupIndex_ = indexPath.row;
        // The right column now belongs to another group, so its rows are loaded before that
        // group's value is selected.
        tableRight_->reloadData();
        SelectCurrentKey();
        return;
    }
    auto group = selectedGroup();
    if (!group || !group->key() || indexPath.row < 0 || indexPath.row >= int(group->list().size())) return;
    const auto& item = group->list()[size_t(indexPath.row)];
    // Compared with the condition, not the selected row: a value the definitions no longer offer
    // selects row 0 without being it, and tapping row 0 must still choose it.
    if (!item->key() || item->key() == currentValue(*group)) return;
    // Comes before the delegate call, which hands over this same map and must show the new value.
    currentHistoryItem_->AddFilterHistoryItemDataByGroupKey(*group->key(), *item->key());
    if (auto delegate = delegate_.lock()) delegate->filterChanged(currentHistoryItem_->GetFilterDict());
    // Stays set even when the user taps back to the former value, so closing the panel still
    // records and reports.
    bFilterChanged_ = true;
}

void NewFilterViewController::touchesBegan(const ui::Touches&, const ui::Event&) { doFilterAndHideFilterView(); }

void NewFilterViewController::hideFilterView() {
    ui::animate(kSlideSeconds, ui::AnimationCurve::EaseInOut, [this] { placeColumns(false); });
    // The view is removed only after the slide. kRemoveDelay must not be shorter than
    // kSlideSeconds, or the panel would vanish halfway.
    sys::RunLoop::main().performAfterDelay<NewFilterViewController>(
        kRemoveDelay, std::static_pointer_cast<NewFilterViewController>(shared_from_this()),
        [](NewFilterViewController& self) { self.removeFilterView(); });
}

void NewFilterViewController::removeFilterView() { view()->removeFromSuperview(); }

void NewFilterViewController::doFilterAndHideFilterView() {
    hideFilterView();
    // Closing without a change leaves both the history and the host alone.
    if (!bFilterChanged_) return;
    // Has to come before the report, because it sets or clears the title that is passed on.
    recordFilterHistory();
    if (auto delegate = delegate_.lock()) delegate->filterFinished(currentHistoryItem_->strTitle());
}

void NewFilterViewController::recordFilterHistory() {
    auto title = getFilterResultTitle();
    auto& history = *FilterHistoryManager::sharedInstance();
    if (title) {
        currentHistoryItem_->setStrTitle(title);
        history.UpdateFilterHistoryByItem(currentHistoryItem_);
        // A newly added entry is not yet on disk at this point; a matched one was already saved
        // when it moved to the front.
        history.SaveFilterHistory();
        history.setShouldDisplayLastFilterHistory(true);
    } else {
        // Clears a title from an earlier recording, so the delegate gets none for an all-default
        // condition.
        currentHistoryItem_->setStrTitle(std::nullopt);
        history.setShouldDisplayLastFilterHistory(false);
    }
}

std::optional<std::string> NewFilterViewController::getFilterResultTitle() {
    auto delegate = delegate_.lock();
    if (delegate) {
        // Done before the default check, so the condition carries the host's order even when no
        // title results.
        if (auto order = delegate->englishCodeToOrder())
            currentHistoryItem_->AddFilterHistoryItemDataByGroupKey("order", *order);
    }
    if (!dataEntity_ || isAllValueAreAllOrDefault()) return std::nullopt;
    std::optional<std::string> orderTitle = delegate ? delegate->chineseStringToOrder() : std::nullopt;
    auto title = FilterTitles::filterResultTitle(*dataEntity_, *currentHistoryItem_->GetFilterDict(), orderTitle);
    if (title.empty()) return std::nullopt;
    return title;
}

bool NewFilterViewController::isAllValueAreAllOrDefault() const {
    // Without definitions no value can be named, so the condition counts as default.
    if (!dataEntity_) return true;
    return FilterTitles::isAllValueAreAllOrDefault(*dataEntity_, *currentHistoryItem_->GetFilterDict(), defaultFilterDic_);
}

}  // namespace orv
