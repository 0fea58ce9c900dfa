#include "app/service/VotesEntity.h"

#include "app/service/RecordListValue.h"

namespace orv {

const RecordClass& VotesEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<VotesEntity>("VotesEntity", [](RecordClass::Builder<VotesEntity>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            VoteEntity::declaredClass();
            c.property("voteList", PropertyKind::List, &VotesEntity::voteListValue, &VotesEntity::setVoteList)
                .key("content", "voteList");
            c.text("voteNum", &VotesEntity::voteNum_);
            c.text("votePageNum", &VotesEntity::votePageNum_);
            c.text("page", &VotesEntity::page_);
        });
    return declared;
}

void VotesEntity::setVoteList(PropertyValue value) { voteList_ = recordsFromValue<VoteEntity>(std::move(value)); }

PropertyValue VotesEntity::voteListValue() const { return recordListValue(voteList_); }

}  // namespace orv
