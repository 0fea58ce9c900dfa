/*
 * Declares the key and title of a filter value as text properties, so numbers sent for them are
 * stored as decimal text.
 */
#include "app/service/FilterItemEntity.h"

namespace orv {

const RecordClass& FilterItemEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<FilterItemEntity>("FilterItemEntity", [](RecordClass::Builder<FilterItemEntity>& c) {
            c.text("key", &FilterItemEntity::key_).key("key");
            c.text("title", &FilterItemEntity::title_).key("title");
        });
    return declared;
}

}  // namespace orv
