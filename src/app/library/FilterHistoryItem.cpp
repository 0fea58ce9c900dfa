/*
 * Describes a history entry to the record system and carries the operations on its condition map.
 * The condition is stored as a JSON object through a private getter and setter. The map's contents
 * are replaced in place, so a holder of the pointer from GetFilterDict sees later changes.
 */
#include "app/library/FilterHistoryItem.h"

namespace orv {

FilterHistoryItem::FilterHistoryItem() : EntityBase(declaredClass()) {}

const RecordClass& FilterHistoryItem::declaredClass() {
    using I = FilterHistoryItem;
    static const RecordClass& declared = RecordClass::declare<I>("FilterHistoryItem", [](RecordClass::Builder<I>& c) {
        c.integer("index", &I::index_);
        c.list("filterDataArray", &I::filterDataArray_);
        c.text("strTitle", &I::strTitle_);
        c.property("filterDict", PropertyKind::Dictionary, &I::filterDictValue, &I::setFilterDictValue);
    });
    return declared;
}

PropertyValue FilterHistoryItem::filterDictValue() const {
    sys::Json dict = sys::Json::object();
    for (const auto& [key, value] : *filterDict_) dict[key] = value;
    return dict;
}

void FilterHistoryItem::setFilterDictValue(PropertyValue value) {
    auto* json = std::get_if<sys::Json>(&value);
    // A value that is no JSON object leaves the present condition untouched.
    if (!json || !json->is_object()) return;
    FilterDict dict;
    for (const auto& [key, v] : json->items()) {
        // Numbers become decimal text; a value of another kind is dropped with its key.
        if (v.is_string()) dict[key] = v.get<std::string>();
        else if (v.is_number()) dict[key] = decimalText(v);
    }
    *filterDict_ = std::move(dict);
}

void FilterHistoryItem::AddFilterHistoryItemDataByGroupKey(const std::string& groupKey, const std::string& valueKey) {
    (*filterDict_)[groupKey] = valueKey;
}

// Not symmetric: {region: a} is the same as {region: a, cate: b}, but the reverse fails for lack
// of "cate".
bool FilterHistoryItem::IsSameItem(const FilterHistoryItem& other) {
    const auto& theirs = *other.filterDict_;
    for (const auto& [key, value] : *filterDict_) {
        if (key == "pagesize" || key == "page" || key == "type") continue;
        auto it = theirs.find(key);
        if (it == theirs.end() || it->second != value) return false;
    }
    // Reached only when every compared key matched, so a failed comparison changes nothing.
    if (!filterDict_->count("order"))
        if (auto order = theirs.find("order"); order != theirs.end()) (*filterDict_)["order"] = order->second;
    return true;
}

}  // namespace orv
