/*
 * Registers the list summary's record class once, with properties described by declareFields, and
 * starts every record from that declaration.
 */
#include "app/service/ListPageTVTypeEntity.h"

namespace orv {

const RecordClass& ListPageTVTypeEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<ListPageTVTypeEntity>("ListPageTVTypeEntity", [](auto& c) { declareFields(c); });
    return declared;
}

ListPageTVTypeEntity::ListPageTVTypeEntity() : ListPageFields(declaredClass()) {}

}  // namespace orv
