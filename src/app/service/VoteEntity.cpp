/*
 * Declares how a vote is loaded and stored: four plain texts, plus a list of choices that passes
 * through a getter and setter pair, because its elements are records and have to be converted to
 * and from a PropertyValue.
 */
#include "app/service/VoteEntity.h"

#include "app/service/RecordListValue.h"

namespace orv {

const RecordClass& VoteEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<VoteEntity>("VoteEntity", [](RecordClass::Builder<VoteEntity>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            UserVoteEntity::declaredClass();
            c.text("vid", &VoteEntity::vid_).key("voteid", "vid");
            c.text("num", &VoteEntity::num_).key("sumnum", "num");
            c.text("content", &VoteEntity::content_).key("name", "content");
            c.text("status", &VoteEntity::status_).key("status");
            c.property("user_votes", PropertyKind::List, &VoteEntity::userVotesValue, &VoteEntity::setUser_votes)
                .key("voteitem", "user_votes");
        });
    return declared;
}

// Replaces the whole list, so choices held before are dropped and not merged with the new ones.
void VoteEntity::setUser_votes(PropertyValue value) { user_votes_ = recordsFromValue<UserVoteEntity>(std::move(value)); }

PropertyValue VoteEntity::userVotesValue() const { return recordListValue(user_votes_); }

}  // namespace orv
