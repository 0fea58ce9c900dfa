/*
 * Ties the two texts of a signed-in user to keys of the same names, in one declaration shared by
 * all instances.
 */
#include "app/shell/LoginEntity.h"

namespace orv {

const RecordClass& LoginEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<LoginEntity>("LoginEntity", [](RecordClass::Builder<LoginEntity>& c) {
            c.text("uid", &LoginEntity::uid_).key("uid");
            c.text("name", &LoginEntity::name_).key("name");
        });
    return declared;
}

}  // namespace orv
