/*
 * Converts the video list between its property value and typed records, and presets the "page"
 * field for classes built on this base.
 */
#include "app/service/ListPageFields.h"

#include "app/service/RecordListValue.h"

namespace orv {

ListPageFields::ListPageFields(const RecordClass& declared) : EntityBase(declared) {
    (*externFieldDict())["page"] = "";
}

void ListPageFields::setLists(PropertyValue value) {
    lists_ = recordsFromValue<ListPageSportTypeMediaEntity>(std::move(value));
}

PropertyValue ListPageFields::listsValue() const { return recordListValue(lists_); }

}  // namespace orv
