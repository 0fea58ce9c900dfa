/*
 * Declares the three texts of an order's defaults and maps the JSON keys of two of them.
 */
#include "app/service/OrderDefaultKeyMappingItem.h"

namespace orv {

const RecordClass& OrderDefaultKeyMappingItem::declaredClass() {
    static const RecordClass& declared = RecordClass::declare<OrderDefaultKeyMappingItem>(
        "OrderDefaultKeyMappingItem", [](RecordClass::Builder<OrderDefaultKeyMappingItem>& c) {
            // Has no key map entry, unlike the two below, because the group supplies it after
            // filling.
            c.text("key", &OrderDefaultKeyMappingItem::key_);
            c.text("cate", &OrderDefaultKeyMappingItem::cate_).key("cate");
            c.text("date", &OrderDefaultKeyMappingItem::date_).key("date");
        });
    return declared;
}

}  // namespace orv
