#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"
#include "app/service/VoteEntity.h"

namespace orv {

// The votes of one channel, as the vote-list answer carries them.
class VotesEntity : public EntityBase {
public:
    VotesEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // In the server's order; none (empty) for a missing or empty list.
    const std::vector<std::shared_ptr<VoteEntity>>& voteList() const { return voteList_; }
    // JSON objects become votes; a list of votes is kept; anything else is none.
    void setVoteList(PropertyValue value);

    const std::optional<std::string>& voteNum() const { return voteNum_; }
    void setVoteNum(std::optional<std::string> v) { voteNum_ = std::move(v); }
    const std::optional<std::string>& votePageNum() const { return votePageNum_; }
    void setVotePageNum(std::optional<std::string> v) { votePageNum_ = std::move(v); }
    const std::optional<std::string>& page() const { return page_; }
    void setPage(std::optional<std::string> v) { page_ = std::move(v); }

private:
    PropertyValue voteListValue() const;

    std::vector<std::shared_ptr<VoteEntity>> voteList_;
    std::optional<std::string> voteNum_;
    std::optional<std::string> votePageNum_;
    std::optional<std::string> page_;
};

}  // namespace orv
