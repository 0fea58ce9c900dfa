#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"
#include "app/service/UserVoteEntity.h"

namespace orv {

// One vote of a channel with its choices. An empty one (all fields none) is the vote strip's
// placeholder tile. The strip and the pop-up overwrite num with a mark in place.
class VoteEntity : public EntityBase {
public:
    VoteEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    const std::optional<std::string>& vid() const { return vid_; }
    void setVid(std::optional<std::string> v) { vid_ = std::move(v); }
    const std::optional<std::string>& num() const { return num_; }
    void setNum(std::optional<std::string> v) { num_ = std::move(v); }
    const std::optional<std::string>& content() const { return content_; }
    void setContent(std::optional<std::string> v) { content_ = std::move(v); }
    // "False" once the vote has ended; any other value means open.
    const std::optional<std::string>& status() const { return status_; }
    void setStatus(std::optional<std::string> v) { status_ = std::move(v); }

    // In the server's order; none (empty) for a missing or empty list.
    const std::vector<std::shared_ptr<UserVoteEntity>>& user_votes() const { return user_votes_; }
    // JSON objects become choices; a list of choices is kept; anything else is none.
    void setUser_votes(PropertyValue value);

private:
    PropertyValue userVotesValue() const;

    std::optional<std::string> vid_;
    std::optional<std::string> num_;
    std::optional<std::string> content_;
    std::optional<std::string> status_;
    std::vector<std::shared_ptr<UserVoteEntity>> user_votes_;
};

}  // namespace orv
