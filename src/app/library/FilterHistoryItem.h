#pragma once
#include <optional>
#include <string>

#include "app/library/SharedFilterDict.h"
#include "app/service/EntityBase.h"

namespace orv {

// One entry of the filter history: a condition and the title the history drop-down shows.
class FilterHistoryItem : public EntityBase {
public:
    static constexpr int kFinalIndex = 5;

    FilterHistoryItem();
    static const RecordClass& declaredClass();

    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    const std::optional<std::string>& strTitle() const { return strTitle_; }
    void setStrTitle(std::optional<std::string> title) { strTitle_ = std::move(title); }

    // The condition map itself, never a copy.
    const SharedFilterDict& GetFilterDict() const { return filterDict_; }
    const std::optional<std::string>& GetFilterItemTitle() const { return strTitle_; }
    void AddFilterHistoryItemDataByGroupKey(const std::string& groupKey, const std::string& valueKey);
    // Every key of this condition but "pagesize", "page" and "type" has the same value in the
    // other one; the other may hold more. When yes and only the other names an order, this one
    // takes it.
    bool IsSameItem(const FilterHistoryItem& other);

private:
    PropertyValue filterDictValue() const;
    void setFilterDictValue(PropertyValue value);

    int index_ = -1;
    std::optional<std::string> strTitle_;
    SharedFilterDict filterDict_ = std::make_shared<FilterDict>();
    sys::Json filterDataArray_ = sys::Json::array();
};

}  // namespace orv
