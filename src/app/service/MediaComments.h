#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"
#include "app/service/TivoraComment.h"

namespace orv {

// One page of a channel's comments. Also the record named for comment and vote submissions,
// whose answers matter only by their state.
class MediaComments : public EntityBase {
public:
    MediaComments() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // In the server's order; none (empty) for a missing or empty list.
    const std::vector<std::shared_ptr<TivoraComment>>& commentList() const { return commentList_; }
    // JSON objects become comments; a list of comments is kept; anything else is none.
    void setCommentList(PropertyValue value);

    const std::optional<std::string>& commentNum() const { return commentNum_; }
    void setCommentNum(std::optional<std::string> v) { commentNum_ = std::move(v); }
    // None when the answer had no "totalpage"; the comment list reads that as 0 pages.
    const std::optional<std::string>& commentPageNum() const { return commentPageNum_; }
    void setCommentPageNum(std::optional<std::string> v) { commentPageNum_ = std::move(v); }
    const std::optional<std::string>& page() const { return page_; }
    void setPage(std::optional<std::string> v) { page_ = std::move(v); }

private:
    PropertyValue commentListValue() const;

    std::vector<std::shared_ptr<TivoraComment>> commentList_;
    std::optional<std::string> commentNum_;
    std::optional<std::string> commentPageNum_;
    std::optional<std::string> page_;
};

}  // namespace orv
