/*
 * Keeps the recent conditions and the final entry in one vector and reorders them by changing
 * index numbers and then sorting. An entry that is used or recorded gets index 0 after those in
 * front of it were raised by one. A stored condition is rebuilt against the current definitions
 * before it is handed out, so setLastItemFilterByEntity has to run before GetFilterDictByIndex can
 * answer for a recent entry. The media key must be set before loading or saving, because without
 * it there is no path and the file is left alone.
 */
#include "app/library/FilterHistoryManager.h"

#include <algorithm>

#include "app/service/FilterDataEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "app/utility/FilePath.h"
#include "sys/Files.h"

namespace orv {

const std::shared_ptr<FilterHistoryManager>& FilterHistoryManager::sharedInstance() {
    static const std::shared_ptr<FilterHistoryManager> shared = std::make_shared<FilterHistoryManager>();
    return shared;
}

// The list holds the final entry from the start; addNewKeyToNewDict relies on this when it calls
// back() without a check.
FilterHistoryManager::FilterHistoryManager() { filterHistoryArray_.push_back(finalItem()); }

std::shared_ptr<FilterHistoryItem> FilterHistoryManager::finalItem() {
    auto item = std::make_shared<FilterHistoryItem>();
    item->setIndex(FilterHistoryItem::kFinalIndex);
    item->setStrTitle(std::string(kFinalTitle));
    return item;
}

std::optional<std::string> FilterHistoryManager::filePath() const {
    if (!filterType_) return std::nullopt;
    return FilePath::defaultPath().getFilterHistoryPath(*filterType_);
}

FilterHistoryManager::Items FilterHistoryManager::repaired(const RecordList& stored) {
    Items items;
    for (const auto& record : stored)
        if (auto item = std::dynamic_pointer_cast<FilterHistoryItem>(record)) items.push_back(std::move(item));
    std::shared_ptr<FilterHistoryItem> last;
    // Only an element at the very end with index 5 counts as the final entry. Its stored condition
    // is kept and just the title is set again.
    if (!items.empty() && items.back()->index() == FilterHistoryItem::kFinalIndex) {
        last = std::move(items.back());
        items.pop_back();
        last->setStrTitle(std::string(kFinalTitle));
    } else {
        last = finalItem();
    }
    // Stable, so entries with equal indices keep their stored order: indices 4, 1, 1 give the
    // second, the third, then the first entry, renumbered below to 0, 1, 2.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->index() < b->index(); });
    // Has to follow the sort, so that the entries cut off are those with the highest indices, the
    // oldest.
    if (items.size() > size_t(kMaxRecent)) items.resize(kMaxRecent);
    for (size_t i = 0; i < items.size(); ++i) items[i]->setIndex(int(i));
    items.push_back(std::move(last));
    return items;
}

void FilterHistoryManager::LoadFilterHistory() {
    // Reset first, so that the early returns below leave a valid list and no entries of the
    // previous media key.
    filterHistoryArray_.clear();
    filterHistoryArray_.push_back(finalItem());
    auto path = filePath();
    if (!path) return;
    auto root = TivoraDataCenter::readCacheWithFilePath(*path);
    if (!root || !std::holds_alternative<RecordList>(*root)) return;
    filterHistoryArray_ = repaired(std::get<RecordList>(*root));
}

void FilterHistoryManager::SaveFilterHistory() {
    auto path = filePath();
    if (!path) return;
    // Copies the pointers only; the list shares its entries with memory.
    RecordList list(filterHistoryArray_.begin(), filterHistoryArray_.end());
    TivoraDataCenter::writeCacheWithEntity(list, *path, sys::Files::Durability::UserData);
}

std::vector<std::string> FilterHistoryManager::GetFilterTitleArray() const {
    std::vector<std::string> titles;
    titles.reserve(filterHistoryArray_.size());
    // An entry without a title still takes a place, so positions in the result match entry
    // indices.
    for (const auto& item : filterHistoryArray_) titles.push_back(item->strTitle().value_or(""));
    return titles;
}

std::optional<std::string> FilterHistoryManager::GetFilterTitleByIndex(int index) const {
    if (index < 0 || index >= int(filterHistoryArray_.size())) return std::nullopt;
    return filterHistoryArray_[index]->strTitle();
}

std::shared_ptr<FilterHistoryItem> FilterHistoryManager::GetFilterHistoryByIndex(int index) const {
    // With three elements 0 and 1 are recent, while 2, the final entry, gives null just like an
    // index out of range.
    return isRecent(index) ? filterHistoryArray_[index] : nullptr;
}

// Appends behind the final entry, so the list is out of order until the caller sorts it.
void FilterHistoryManager::AddFilterHistoryItem(const std::shared_ptr<FilterHistoryItem>& item) {
    if (filterHistoryArray_.size() <= size_t(kMaxRecent) + 1) filterHistoryArray_.push_back(item);
}

void FilterHistoryManager::SortFilterHistory() {
    std::stable_sort(filterHistoryArray_.begin(), filterHistoryArray_.end(),
                     [](const auto& a, const auto& b) { return a->index() < b->index(); });
}

void FilterHistoryManager::UpdateFilterHistoryByItem(const std::shared_ptr<FilterHistoryItem>& item) {
    if (!item) return;
    int recent = int(filterHistoryArray_.size()) - 1;
    for (int i = 0; i < recent; ++i) {
        auto& entry = filterHistoryArray_[i];
        // The stored entry is the receiver: it matches when its own values all occur in the new
        // condition, apart from the keys IsSameItem skips. The first match, the newest, is used.
        if (!entry->IsSameItem(*item)) continue;
        if (entry->strTitle() != item->strTitle()) entry->setStrTitle(item->strTitle());
        // The new condition may be wider than the stored one (which only had to be contained in
        // it): keep it whole, or the entry's title would name filters it no longer applies.
        *entry->GetFilterDict() = *item->GetFilterDict();
        UpdateFilterHistoryByIndex(i);
        return;
    }
    for (int i = 0; i < recent; ++i) filterHistoryArray_[i]->setIndex(filterHistoryArray_[i]->index() + 1);
    // The item itself becomes an entry, not a copy, so the caller's later changes to it show in
    // the history.
    item->setIndex(0);
    // With five recent entries the indices 0 to 4 have just become 1 to 5. The oldest, now 5, sits
    // at size - 2 and is overwritten by the new item with 0, so the sort gives 0 to 4 and then the
    // final 5.
    if (filterHistoryArray_.size() > size_t(kMaxRecent)) filterHistoryArray_[filterHistoryArray_.size() - 2] = item;
    else AddFilterHistoryItem(item);
    SortFilterHistory();
}

void FilterHistoryManager::UpdateFilterHistoryByIndex(int index) {
    if (!isRecent(index)) {
        shouldDisplayLastFilterHistory_ = false;
        return;
    }
    // Only the entries in front move back: for index 2 of four, 0 and 1 become 1 and 2, the chosen
    // one becomes 0 and the one with 3 stays.
    for (int i = 0; i < index; ++i) filterHistoryArray_[i]->setIndex(filterHistoryArray_[i]->index() + 1);
    filterHistoryArray_[index]->setIndex(0);
    SortFilterHistory();
    SaveFilterHistory();
    shouldDisplayLastFilterHistory_ = true;
}

void FilterHistoryManager::UpdateFilterHistoryWithOrder(const std::optional<std::string>& order,
                                                        const std::optional<std::string>& orderChinese, int index) {
    if (!isRecent(index)) {
        shouldDisplayLastFilterHistory_ = false;
        return;
    }
    auto& entry = filterHistoryArray_[index];
    // An order already in the entry is kept. Otherwise key and title are added together, so that
    // the title names what the condition holds: "A/B" with the order title "C" becomes "A/B/C".
    if (!entry->GetFilterDict()->count("order") && order && orderChinese) {
        (*entry->GetFilterDict())["order"] = *order;
        entry->setStrTitle(entry->strTitle().value_or("") + "/" + *orderChinese);
    }
    UpdateFilterHistoryByIndex(index);
}

void FilterHistoryManager::DeleteFilterHistoryByIndex(int index) {
    if (!isRecent(index)) return;
    int recent = int(filterHistoryArray_.size()) - 1;
    // Closes the gap in the numbering. The loop ends before the final entry, which must keep index
    // 5.
    for (int i = index + 1; i < recent; ++i) filterHistoryArray_[i]->setIndex(filterHistoryArray_[i]->index() - 1);
    filterHistoryArray_.erase(filterHistoryArray_.begin() + index);
    SaveFilterHistory();
}

void FilterHistoryManager::setLastItemFilterByEntity(const std::shared_ptr<FilterDataEntity>& definitions) {
    if (!filterHistoryArray_.empty() && definitions) {
        auto& condition = *filterHistoryArray_.back()->GetFilterDict();
        for (const auto& group : definitions->contentArray()) {
            if (!group->key() || group->list().empty()) continue;
            std::shared_ptr<FilterItemEntity> chosen;
            // There is no break, so if several values match, the last one in the list is chosen.
            // Without a match the first value of the group stands in.
            for (const auto& value : group->list())
                if (value->key() == "total" || value->key() == "all") chosen = value;
            if (!chosen) chosen = group->list().front();
            if (chosen->key()) condition[*group->key()] = *chosen->key();
        }
    }
    // Null definitions are kept too; from then on recent entries yield no condition.
    dataEntity_ = definitions;
}

SharedFilterDict FilterHistoryManager::GetFilterDictByIndex(int index) {
    if (index < 0 || index >= int(filterHistoryArray_.size())) return nullptr;
    // The final entry is handed out as it is and needs no definitions.
    if (!isRecent(index)) return filterHistoryArray_[index]->GetFilterDict();
    // The definitions must belong to the media key of this history, or its values would be checked
    // against the wrong groups.
    if (!dataEntity_ || dataEntity_->contentArray().empty() || dataEntity_->filterType() != filterType_) return nullptr;
    auto stored = filterHistoryArray_[index];
    auto rebuilt = CreateFilterHistoryItem(*stored->GetFilterDict());
    // With the rebuilt item as receiver, keys whose group is gone do not count as a difference,
    // while a replaced or added value does. The call also carries over a stored order that the
    // rebuilding left out.
    if (rebuilt->IsSameItem(*stored)) return rebuilt->GetFilterDict();
    if (rebuilt->strTitle() && !rebuilt->strTitle()->empty()) {
        // A new item starts with index -1 and needs the index of its position, or the next sort
        // would move it to the front. The replacement is not saved here.
        rebuilt->setIndex(index);
        filterHistoryArray_[index] = rebuilt;
        return rebuilt->GetFilterDict();
    }
    DeleteFilterHistoryByIndex(index);
    return nullptr;
}

// Swaps the values of the "cate" group for those mapped to the region; a region without a mapping
// leaves the list as it is. This changes the kept definitions themselves, so other holders of the
// record see it. Needs dataEntity_ to be set.
void FilterHistoryManager::changeCateList(const std::string& region) {
    for (const auto& group : dataEntity_->contentArray()) {
        if (group->key() != "cate") continue;
        for (const auto& entry : group->mapping()) {
            if (entry->key() != region) continue;
            RecordList values(entry->list().begin(), entry->list().end());
            group->setList(std::move(values));
            break;
        }
    }
}

std::shared_ptr<FilterGroupEntity> FilterHistoryManager::getGroupEntityByKey(const std::string& key) const {
    for (const auto& group : dataEntity_->contentArray())
        if (group->key() == key) return group;
    return nullptr;
}

std::optional<std::string> FilterHistoryManager::getDefaultKeyByGroup(const FilterGroupEntity& group,
                                                                      const FilterDict& condition) {
    // The default of "cate" depends on the region in the condition; other groups have a single
    // default.
    if (group.key() == "cate") {
        auto region = condition.find("region");
        return dataEntity_->getCateDefaultKeyByRegion(region == condition.end() ? std::string() : region->second);
    }
    return group.defaultKey();
}

void FilterHistoryManager::addNewKeyToNewDict(FilterDict& condition) const {
    auto defaults = dataEntity_->getDefaultFilterDict();
    for (const auto& [key, value] : *filterHistoryArray_.back()->GetFilterDict()) {
        // The order is left out, so that an entry stored without one stays that way and
        // UpdateFilterHistoryWithOrder can still add it.
        if (key == "order" || condition.count(key)) continue;
        if (auto it = defaults.find(key); it != defaults.end()) condition[key] = it->second;
    }
}

// Builds a fresh item from a stored condition, keeping only keys that still have a group. The
// title follows the iteration order of the condition, not the order of the groups.
std::shared_ptr<FilterHistoryItem> FilterHistoryManager::CreateFilterHistoryItem(const FilterDict& condition) {
    // Must come before the loop, because a "cate" value is checked against the list of its region.
    if (auto region = condition.find("region"); region != condition.end()) changeCateList(region->second);
    auto item = std::make_shared<FilterHistoryItem>();
    auto& rebuilt = *item->GetFilterDict();
    std::string title;
    for (const auto& [key, value] : condition) {
        auto group = getGroupEntityByKey(key);
        if (!group) continue;
        std::shared_ptr<FilterItemEntity> offered;
        for (const auto& v : group->list())
            if (v->key() == value) {
                offered = v;
                break;
            }
        if (offered) {
            rebuilt[key] = value;
            auto shown = offered->title().value_or("");
            if (shown != "全部" && shown != "不限") title += shown + "/";
        } else if (!group->list().empty()) {
            // A value no longer offered gives way to the group's default and adds nothing to the
            // title.
            if (auto fallback = getDefaultKeyByGroup(*group, condition)) rebuilt[key] = *fallback;
        }
    }
    // The text ends in "/": a title needs something before it.
    if (title.size() >= 2) item->setStrTitle(title.substr(0, title.size() - 1));
    // Runs last, so it fills in only groups that the loop gave no value; they do not reach the
    // title.
    addNewKeyToNewDict(rebuilt);
    return item;
}

}  // namespace orv
