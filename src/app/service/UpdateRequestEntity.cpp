/*
 * Binds the three texts of an update record to the keys they are loaded from, in one declaration
 * that is built on first use and then shared.
 */
#include "app/service/UpdateRequestEntity.h"

namespace orv {

const RecordClass& UpdateRequestEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<UpdateRequestEntity>("UpdateRequestEntity", [](RecordClass::Builder<UpdateRequestEntity>& c) {
            c.text("version", &UpdateRequestEntity::version_).key("version");
            c.text("desc", &UpdateRequestEntity::desc_).key("desc");
            c.text("url", &UpdateRequestEntity::url_).key("url");
        });
    return declared;
}

}  // namespace orv
