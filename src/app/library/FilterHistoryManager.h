#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/library/FilterHistoryItem.h"

namespace orv {

class FilterDataEntity;
class FilterGroupEntity;

// The recent filter conditions of one media key, newest first, and after them the final entry
// "全部" that stands for no narrowing. At most five recent entries; indices equal positions and
// the final entry has index 5. Kept in Documents/FilterHistory/<media key>.dat. Main thread only.
class FilterHistoryManager {
public:
    using Items = std::vector<std::shared_ptr<FilterHistoryItem>>;
    static constexpr int kMaxRecent = 5;
    static constexpr const char* kFinalTitle = "全部";

    static const std::shared_ptr<FilterHistoryManager>& sharedInstance();
    FilterHistoryManager();

    const std::optional<std::string>& filterType() const { return filterType_; }
    void setFilterType(std::optional<std::string> mediaKey) { filterType_ = std::move(mediaKey); }
    // The final entry, then the file's list when it holds one (repaired to the rules above).
    void LoadFilterHistory();
    // Replaces the file, synced to disk; a failure leaves memory as it is.
    void SaveFilterHistory();

    std::vector<std::string> GetFilterTitleArray() const;
    std::optional<std::string> GetFilterTitleByIndex(int index) const;
    std::shared_ptr<FilterHistoryItem> GetFilterHistoryByIndex(int index) const;
    // The condition to apply for an entry, rebuilt against the definitions in force; none when it
    // cannot be (and a recent entry left with nothing to show is deleted).
    SharedFilterDict GetFilterDictByIndex(int index);

    // Records a condition; the caller saves unless an entry was the same (that one moves first).
    void UpdateFilterHistoryByItem(const std::shared_ptr<FilterHistoryItem>& item);
    void UpdateFilterHistoryWithOrder(const std::optional<std::string>& order,
                                      const std::optional<std::string>& orderChinese, int index);
    void DeleteFilterHistoryByIndex(int index);
    // Rebuilds the final entry's condition from the definitions and keeps them; not saved.
    void setLastItemFilterByEntity(const std::shared_ptr<FilterDataEntity>& definitions);

    bool shouldDisplayLastFilterHistory() const { return shouldDisplayLastFilterHistory_; }
    void setShouldDisplayLastFilterHistory(bool on) { shouldDisplayLastFilterHistory_ = on; }
    const Items& filterHistoryArray() const { return filterHistoryArray_; }
    const std::shared_ptr<FilterDataEntity>& dataEntity() const { return dataEntity_; }

    // Steps of the operations above.
    void AddFilterHistoryItem(const std::shared_ptr<FilterHistoryItem>& item);
    void UpdateFilterHistoryByIndex(int index);
    void SortFilterHistory();
    std::shared_ptr<FilterHistoryItem> CreateFilterHistoryItem(const FilterDict& condition);
    void changeCateList(const std::string& region);
    std::shared_ptr<FilterGroupEntity> getGroupEntityByKey(const std::string& key) const;
    std::optional<std::string> getDefaultKeyByGroup(const FilterGroupEntity& group, const FilterDict& condition);
    void addNewKeyToNewDict(FilterDict& condition) const;

    // A stored list made to keep the rules: entries of other classes dropped, the final entry
    // last (a fresh one when the list ends in none), at most five recent ones before it.
    static Items repaired(const RecordList& stored);

private:
    bool isRecent(int index) const { return index >= 0 && index + 1 < int(filterHistoryArray_.size()); }
    static std::shared_ptr<FilterHistoryItem> finalItem();
    std::optional<std::string> filePath() const;

    Items filterHistoryArray_;
    std::optional<std::string> filterType_;
    bool shouldDisplayLastFilterHistory_ = false;
    std::shared_ptr<FilterDataEntity> dataEntity_;
};

}  // namespace orv
