#include "app/service/ListPageSportTypeEntity.h"

#include "app/service/RecordListValue.h"

namespace orv {

const RecordClass& ListPageSportTypeEntity::declaredClass() {
    using P = ListPageSportTypeEntity;
    static const RecordClass& declared =
        RecordClass::declare<P>("ListPageSportTypeEntity", [](RecordClass::Builder<P>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            ListPageSportTypeMediaEntity::declaredClass();
            c.text("num", &P::num_).key("num");
            c.text("pagenum", &P::pagenum_).key("pagenum");
            c.property("lists", PropertyKind::List, &P::listsValue, &P::setLists).key("lists");
        });
    return declared;
}

ListPageSportTypeEntity::ListPageSportTypeEntity() : EntityBase(declaredClass()) { (*externFieldDict())["page"] = ""; }

void ListPageSportTypeEntity::setLists(PropertyValue value) {
    lists_ = recordsFromValue<ListPageSportTypeMediaEntity>(std::move(value));
}

PropertyValue ListPageSportTypeEntity::listsValue() const { return recordListValue(lists_); }

}  // namespace orv
