#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"
#include "app/service/FilterGroupEntity.h"

namespace orv {

// The filter definitions of one media type: its groups in display order. A filter condition
// maps a group key to the key of the chosen value; the order is held under "order".
class FilterDataEntity : public EntityBase {
public:
    using FilterDict = std::map<std::string, std::string>;

    FilterDataEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // The group keys in display order.
    const std::vector<std::string>& sort() const { return sort_; }
    void setSort(PropertyValue value);
    // One group per key of sort, in that order, whatever order the answer's "content" members
    // came in: a content object that arrives before sort is held until sort is known. A key that
    // content lacks still gives a group (its key only); members that sort does not name are dropped.
    const std::vector<std::shared_ptr<FilterGroupEntity>>& contentArray() const { return contentArray_; }
    void setContentArray(PropertyValue value);
    // The media key, stamped by the filter service.
    const std::optional<std::string>& filterType() const { return filterType_; }
    void setFilterType(std::optional<std::string> v) { filterType_ = std::move(v); }

    // The groups' current default keys.
    FilterDict getDefaultFilterDict() const;
    // The defaults that go with an order (applied to the groups first), and that order under
    // "order"; without an order, the order group's own default.
    FilterDict getDefaultFilterDictByOrder(const std::optional<std::string>& order);
    // Sets the "cate" and "date" defaults to those the order names; an order it does not name
    // leaves them as they are.
    void changeDefaultKeyByOrder(const std::string& order);
    // Sets the "cate" default to the one the region names and gives it; none without a "cate" group.
    std::optional<std::string> getCateDefaultKeyByRegion(const std::string& region);

private:
    PropertyValue sortValue() const;
    PropertyValue contentArrayValue() const;
    void buildGroups(sys::Json& content);
    // The last group with that key, where a key repeats.
    std::shared_ptr<FilterGroupEntity> groupNamed(const std::string& key) const;

    std::vector<std::string> sort_;
    std::vector<std::shared_ptr<FilterGroupEntity>> contentArray_;
    std::optional<std::string> filterType_;
    bool sortKnown_ = false;
    std::optional<sys::Json> pendingContent_;
};

}  // namespace orv
