/*
 * Turns a filter answer into an ordered list of groups and works out default filter conditions
 * from them. Decoding may deliver sort and content in either order, so the two setters share a
 * pending content value, and the groups are built once both are present. The default methods then
 * read and overwrite the default keys held in those shared groups, so one call changes what later
 * calls return.
 */
#include "app/service/FilterDataEntity.h"

#include "app/service/RecordListValue.h"

namespace orv {

const RecordClass& FilterDataEntity::declaredClass() {
    using D = FilterDataEntity;
    static const RecordClass& declared = RecordClass::declare<D>("FilterDataEntity", [](RecordClass::Builder<D>& c) {
        // Archives name the nested records by class: they must be known before a file is read.
        FilterGroupEntity::declaredClass();
        c.property("sort", PropertyKind::List, &D::sortValue, &D::setSort).key("sort");
        c.property("contentArray", PropertyKind::List, &D::contentArrayValue, &D::setContentArray)
            .key("content", "contentArray");
        // Has no JSON key of its own here: the filter service sets it after decoding, and
        // declaring it lets the archive keep it.
        c.text("filterType", &D::filterType_);
    });
    return declared;
}

void FilterDataEntity::setSort(PropertyValue value) {
    auto* json = std::get_if<sys::Json>(&value);
    if (!json || !json->is_array()) return;
    std::vector<std::string> keys;
    keys.reserve(json->size());
    // JSON member names are texts, so numeric keys become text to match them in content: [1,
    // "cate", null] gives "1" and "cate".
    for (const auto& element : *json) {
        if (element.is_string()) keys.push_back(element.get<std::string>());
        else if (element.is_number()) keys.push_back(decimalText(element));
    }
    sort_ = std::move(keys);
    // Set even for an empty array, since an empty sort_ alone could not tell "no groups" from "not
    // arrived yet".
    sortKnown_ = true;
    if (pendingContent_) {
        auto content = std::move(*pendingContent_);
        pendingContent_.reset();
        buildGroups(content);
    }
}

void FilterDataEntity::setContentArray(PropertyValue value) {
    // Groups restored from an archive are already complete and ordered, so they are taken without
    // consulting sort_; elements of another class are dropped.
    if (auto* restored = std::get_if<RecordList>(&value)) {
        std::vector<std::shared_ptr<FilterGroupEntity>> groups;
        for (auto& element : *restored)
            if (auto group = std::dynamic_pointer_cast<FilterGroupEntity>(element)) groups.push_back(std::move(group));
        contentArray_ = std::move(groups);
        return;
    }
    auto* json = std::get_if<sys::Json>(&value);
    if (!json || !json->is_object()) return;
    if (sortKnown_) buildGroups(*json);
    else pendingContent_ = std::move(*json);
}

void FilterDataEntity::buildGroups(sys::Json& content) {
    std::vector<std::shared_ptr<FilterGroupEntity>> groups;
    groups.reserve(sort_.size());
    // With sort ["order", "cate"] and content {"cate": {...}, "year": {...}}, this gives an
    // "order" group holding only its key, then a filled "cate" group; "year" is never looked up.
    for (const auto& key : sort_) {
        auto group = std::make_shared<FilterGroupEntity>();
        group->setKey(key);
        if (auto member = content.find(key); member != content.end()) group->loadFromDic(std::move(*member));
        groups.push_back(std::move(group));
    }
    contentArray_ = std::move(groups);
}

std::shared_ptr<FilterGroupEntity> FilterDataEntity::groupNamed(const std::string& key) const {
    std::shared_ptr<FilterGroupEntity> found;
    for (const auto& group : contentArray_)
        if (group->key() == key) found = group;
    return found;
}

FilterDataEntity::FilterDict FilterDataEntity::getDefaultFilterDict() const {
    FilterDict dict;
    // A group lacking a default adds no entry, so its condition is absent rather than empty.
    for (const auto& group : contentArray_)
        if (group->key() && group->defaultKey()) dict[*group->key()] = *group->defaultKey();
    return dict;
}

void FilterDataEntity::changeDefaultKeyByOrder(const std::string& order) {
    auto orderGroup = groupNamed("order");
    if (!orderGroup) return;
    // The first entry matching the order is applied and ends the search.
    for (const auto& entry : orderGroup->orderDefaultKeyMapping()) {
        if (entry->key() != order) continue;
        if (auto cate = groupNamed("cate")) cate->setDefaultKey(entry->cate());
        if (auto date = groupNamed("date")) date->setDefaultKey(entry->date());
        return;
    }
}

FilterDataEntity::FilterDict FilterDataEntity::getDefaultFilterDictByOrder(const std::optional<std::string>& order) {
    if (order) changeDefaultKeyByOrder(*order);
    auto dict = getDefaultFilterDict();
    // Only the returned conditions get the chosen order. If the order group defaults to "new" and
    // "hot" is asked for, the result says "hot" while the group keeps "new".
    if (order && groupNamed("order")) dict["order"] = *order;
    return dict;
}

std::optional<std::string> FilterDataEntity::getCateDefaultKeyByRegion(const std::string& region) {
    auto cate = groupNamed("cate");
    if (!cate) return std::nullopt;
    for (const auto& entry : cate->defaultKeyMapping()) {
        if (entry->defaultKeyName() != region) continue;
        cate->setDefaultKey(entry->defaultKeyValue());
        break;
    }
    // For a region without an entry this is the current default, which an earlier order or region
    // call may have set.
    return cate->defaultKey();
}

// Written as a JSON array because that is the form setSort reads back.
PropertyValue FilterDataEntity::sortValue() const {
    sys::Json keys = sys::Json::array();
    for (const auto& key : sort_) keys.push_back(key);
    return keys;
}

PropertyValue FilterDataEntity::contentArrayValue() const { return recordListValue(contentArray_); }

}  // namespace orv
