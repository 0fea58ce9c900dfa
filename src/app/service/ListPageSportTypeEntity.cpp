/*
 * Registers this record class once under its own name, lets declareFields describe its properties,
 * and builds every record on that declaration.
 */
#include "app/service/ListPageSportTypeEntity.h"

namespace orv {

const RecordClass& ListPageSportTypeEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<ListPageSportTypeEntity>("ListPageSportTypeEntity", [](auto& c) { declareFields(c); });
    return declared;
}

ListPageSportTypeEntity::ListPageSportTypeEntity() : ListPageFields(declaredClass()) {}

}  // namespace orv
