#include "app/service/ListPageTVTypeEntity.h"

#include "app/service/RecordListValue.h"

namespace orv {

const RecordClass& ListPageTVTypeEntity::declaredClass() {
    using P = ListPageTVTypeEntity;
    static const RecordClass& declared =
        RecordClass::declare<P>("ListPageTVTypeEntity", [](RecordClass::Builder<P>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            ListPageSportTypeMediaEntity::declaredClass();
            c.text("num", &P::num_).key("num");
            c.text("pagenum", &P::pagenum_).key("pagenum");
            c.property("lists", PropertyKind::List, &P::listsValue, &P::setLists).key("lists");
        });
    return declared;
}

ListPageTVTypeEntity::ListPageTVTypeEntity() : EntityBase(declaredClass()) { (*externFieldDict())["page"] = ""; }

void ListPageTVTypeEntity::setLists(PropertyValue value) {
    lists_ = recordsFromValue<ListPageSportTypeMediaEntity>(std::move(value));
}

PropertyValue ListPageTVTypeEntity::listsValue() const { return recordListValue(lists_); }

}  // namespace orv
