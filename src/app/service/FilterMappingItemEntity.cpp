#include "app/service/FilterMappingItemEntity.h"

namespace orv {

const RecordClass& FilterMappingItemEntity::declaredClass() {
    static const RecordClass& declared = RecordClass::declare<FilterMappingItemEntity>(
        "FilterMappingItemEntity", [](RecordClass::Builder<FilterMappingItemEntity>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            FilterItemEntity::declaredClass();
            c.text("key", &FilterMappingItemEntity::key_);
            c.records("list", &FilterMappingItemEntity::list_);
        });
    return declared;
}

}  // namespace orv
