#pragma once
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "app/service/EntityBase.h"

namespace orv {

// The list setters of the answer records share one rule: a list whose first element is a JSON
// object becomes records of class R, one per element (an element that is not an object gives an
// empty record in its place, so positions are kept); a list whose first element is already an
// R (read back from an archive, or handed over by code) is kept as it is; anything else, and an
// empty list, is none.
template <class R>
std::vector<std::shared_ptr<R>> recordsFromValue(PropertyValue&& value) {
    std::vector<std::shared_ptr<R>> records;
    if (auto* restored = std::get_if<RecordList>(&value)) {
        if (restored->empty() || !std::dynamic_pointer_cast<R>(restored->front())) return records;
        records.reserve(restored->size());
        for (auto& element : *restored)
            if (auto typed = std::dynamic_pointer_cast<R>(element)) records.push_back(std::move(typed));
        return records;
    }
    auto* json = std::get_if<sys::Json>(&value);
    if (!json || !json->is_array() || json->empty() || !json->front().is_object()) return records;
    records.reserve(json->size());
    for (auto& element : *json) {
        auto record = std::make_shared<R>();
        if (element.is_object()) record->loadFromDic(std::move(element));
        records.push_back(std::move(record));
    }
    return records;
}

// A typed list as the archive and the getters of the record base see it.
template <class R>
PropertyValue recordListValue(const std::vector<std::shared_ptr<R>>& records) {
    return RecordList(records.begin(), records.end());
}

}  // namespace orv
