#pragma once
#include <optional>
#include <string>

#include "app/service/EntityBase.h"

namespace orv {

// One choice of a vote. The vote pop-up raises num by one when the user picks it.
class UserVoteEntity : public EntityBase {
public:
    UserVoteEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // Sent as "voteitemid" when the user votes.
    const std::optional<std::string>& subvid() const { return subvid_; }
    void setSubvid(std::optional<std::string> v) { subvid_ = std::move(v); }
    const std::optional<std::string>& num() const { return num_; }
    void setNum(std::optional<std::string> v) { num_ = std::move(v); }
    const std::optional<std::string>& content() const { return content_; }
    void setContent(std::optional<std::string> v) { content_ = std::move(v); }

private:
    std::optional<std::string> subvid_;
    std::optional<std::string> num_;
    std::optional<std::string> content_;
};

}  // namespace orv
