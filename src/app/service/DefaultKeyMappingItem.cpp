/*
 * Declares two text properties and gives them no JSON key. Their names serve as archive keys, so
 * renaming one loses values archived under the old name.
 */
#include "app/service/DefaultKeyMappingItem.h"

namespace orv {

const RecordClass& DefaultKeyMappingItem::declaredClass() {
    static const RecordClass& declared = RecordClass::declare<DefaultKeyMappingItem>(
        "DefaultKeyMappingItem", [](RecordClass::Builder<DefaultKeyMappingItem>& c) {
            c.text("defaultKeyName", &DefaultKeyMappingItem::defaultKeyName_);
            c.text("defaultKeyValue", &DefaultKeyMappingItem::defaultKeyValue_);
        });
    return declared;
}

}  // namespace orv
