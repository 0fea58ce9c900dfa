/*
 * Maps the texts of one vote choice to their keys. Two of them list a second key that equals the
 * property's own name.
 */
#include "app/service/UserVoteEntity.h"

namespace orv {

const RecordClass& UserVoteEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<UserVoteEntity>("UserVoteEntity", [](RecordClass::Builder<UserVoteEntity>& c) {
            c.text("subvid", &UserVoteEntity::subvid_).key("id", "subvid");
            c.text("num", &UserVoteEntity::num_).key("num");
            c.text("content", &UserVoteEntity::content_).key("name", "content");
        });
    return declared;
}

}  // namespace orv
