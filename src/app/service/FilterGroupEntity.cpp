/*
 * Fills one filter group from JSON or from archived records and finds its default value. Each list
 * setter first tries keepRestored and, failing that, converts the JSON form: an array for the
 * values, objects keyed by region or order for the tables. New lists are built aside and then
 * assigned, so a value of the wrong kind leaves the old list in place. The JSON conversion
 * consumes its input, moving elements out instead of copying them.
 */
#include "app/service/FilterGroupEntity.h"

#include "app/service/RecordListValue.h"

namespace orv {

namespace {

// The records of a list read back from an archive; false when the value is not such a list.
template <class R>
bool keepRestored(PropertyValue& value, std::vector<std::shared_ptr<R>>& field) {
    auto* restored = std::get_if<RecordList>(&value);
    if (!restored) return false;
    std::vector<std::shared_ptr<R>> kept;
    kept.reserve(restored->size());
    // An element of another record class casts to null and is dropped.
    for (auto& element : *restored)
        if (auto typed = std::dynamic_pointer_cast<R>(element)) kept.push_back(std::move(typed));
    // An empty restored list also replaces the field and counts as handled, so the caller does not
    // go on to the JSON form.
    field = std::move(kept);
    return true;
}

// One value record per JSON object of an array; other elements have no record to give.
std::vector<std::shared_ptr<FilterItemEntity>> itemsOf(sys::Json& array) {
    std::vector<std::shared_ptr<FilterItemEntity>> items;
    // A non-array gives no items, so a region whose value is null still gets a mapping entry, with
    // an empty list.
    if (!array.is_array()) return items;
    items.reserve(array.size());
    for (auto& element : array) {
        if (!element.is_object()) continue;
        auto item = std::make_shared<FilterItemEntity>();
        item->loadFromDic(std::move(element));
        items.push_back(std::move(item));
    }
    return items;
}

// The JSON object handed to a setter, or none for a value of another kind.
sys::Json* objectOf(PropertyValue& value) {
    auto* json = std::get_if<sys::Json>(&value);
    return json && json->is_object() ? json : nullptr;
}

// Numbers and texts compare alike afterwards: 7 and "7" both give "7". Booleans, null, lists and
// objects give none.
std::optional<std::string> textOf(const sys::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return EntityBase::decimalText(value);
    return std::nullopt;
}

}  // namespace

const RecordClass& FilterGroupEntity::declaredClass() {
    using G = FilterGroupEntity;
    static const RecordClass& declared = RecordClass::declare<G>("FilterGroupEntity", [](RecordClass::Builder<G>& c) {
        // Archives name the nested records by class: they must be known before a file is read.
        FilterItemEntity::declaredClass();
        FilterMappingItemEntity::declaredClass();
        DefaultKeyMappingItem::declaredClass();
        OrderDefaultKeyMappingItem::declaredClass();
        // The key comes from the owner's sort list through setKey, not from a JSON key declared
        // here; it is declared so that archives keep it.
        c.text("key", &G::key_);
        c.text("title", &G::title_).key("type_title", "title");
        // Both spellings are registered for the same property.
        c.text("defaultKey", &G::defaultKey_).key("default_key", "defaultKey");
        c.property("list", PropertyKind::List, &G::listValue, &G::setList).key("list");
        c.property("mapping", PropertyKind::List, &G::mappingValue, &G::setMapping).key("mapping");
        c.property("defaultKeyMapping", PropertyKind::List, &G::defaultKeyMappingValue, &G::setDefaultKeyMapping)
            .key("cate_mapping_default_key", "defaultKeyMapping");
        c.property("orderDefaultKeyMapping", PropertyKind::List, &G::orderDefaultKeyMappingValue,
                   &G::setOrderDefaultKeyMapping)
            .key("default_mapping", "orderDefaultKeyMapping");
    });
    return declared;
}

void FilterGroupEntity::setList(PropertyValue value) {
    if (keepRestored(value, list_)) return;
    // An empty array clears the list, while an object or a plain value leaves it alone.
    if (auto* json = std::get_if<sys::Json>(&value); json && json->is_array()) list_ = itemsOf(*json);
}

void FilterGroupEntity::setMapping(PropertyValue value) {
    if (keepRestored(value, mapping_)) return;
    auto* object = objectOf(value);
    if (!object) return;
    std::vector<std::shared_ptr<FilterMappingItemEntity>> entries;
    // {"us": [{"key": "1"}], "jp": null} gives two entries: "us" with one item and "jp" with none.
    for (auto& [region, values] : object->items()) {
        auto entry = std::make_shared<FilterMappingItemEntity>();
        entry->setKey(region);
        entry->setList(itemsOf(values));
        entries.push_back(std::move(entry));
    }
    mapping_ = std::move(entries);
}

void FilterGroupEntity::setDefaultKeyMapping(PropertyValue value) {
    if (keepRestored(value, defaultKeyMapping_)) return;
    auto* object = objectOf(value);
    if (!object) return;
    std::vector<std::shared_ptr<DefaultKeyMappingItem>> entries;
    // {"us": {"default_key": 3}, "jp": 5} gives "us" with the value "3" and "jp" with its name but
    // no value set.
    for (auto& [region, entry] : object->items()) {
        auto item = std::make_shared<DefaultKeyMappingItem>();
        item->setDefaultKeyName(region);
        if (entry.is_object())
            if (auto found = entry.find("default_key"); found != entry.end()) item->setDefaultKeyValue(textOf(*found));
        entries.push_back(std::move(item));
    }
    defaultKeyMapping_ = std::move(entries);
}

void FilterGroupEntity::setOrderDefaultKeyMapping(PropertyValue value) {
    if (keepRestored(value, orderDefaultKeyMapping_)) return;
    auto* object = objectOf(value);
    if (!object) return;
    std::vector<std::shared_ptr<OrderDefaultKeyMappingItem>> entries;
    for (auto& [order, entry] : object->items()) {
        auto item = std::make_shared<OrderDefaultKeyMappingItem>();
        // An entry that is neither an object nor a list with a first element loads nothing, yet
        // the item is still added under its order key.
        item->loadFromDic(std::move(entry));
        // Set after loading, so the member name is the key that stays, whatever the entry itself
        // held.
        item->setKey(order);
        entries.push_back(std::move(item));
    }
    orderDefaultKeyMapping_ = std::move(entries);
}

std::shared_ptr<FilterItemEntity> FilterGroupEntity::getDefaultItemEntity() const {
    // Needed because two empty optionals compare equal: without it, a missing default would match
    // the first item that has no key.
    if (!defaultKey_) return nullptr;
    for (const auto& item : list_)
        if (item->key() == defaultKey_) return item;
    return nullptr;
}

// These four supply the declared list properties as record lists, the form keepRestored accepts
// when an archive is read back.
PropertyValue FilterGroupEntity::listValue() const { return recordListValue(list_); }
PropertyValue FilterGroupEntity::mappingValue() const { return recordListValue(mapping_); }
PropertyValue FilterGroupEntity::defaultKeyMappingValue() const { return recordListValue(defaultKeyMapping_); }
PropertyValue FilterGroupEntity::orderDefaultKeyMappingValue() const { return recordListValue(orderDefaultKeyMapping_); }

}  // namespace orv
