#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sys/Json.h"

namespace demo {

struct Comment {
    std::string content;
    std::string uid;
    std::string uname;
};

struct CommentPage {
    std::vector<Comment> comments;
    int total = 0;
    int pageCount = 0;
};

// Each channel's comments, newest first, in pages; posts are kept in memory only. Thread-safe.
class CommentBoard {
public:
    // From {"pageSize": n, "channels": {id: [{"content", "uid", "uname"}, ...]}}.
    static std::optional<std::string> load(const sys::Json& json, CommentBoard& into);

    bool hasChannel(const std::string& channelId) const;
    void addChannel(const std::string& channelId);   // a channel with no comments yet
    // Page `page` (from 1) of a known channel; a page past the last is empty.
    CommentPage page(const std::string& channelId, int page) const;
    // Puts the comment at the top of the channel's first page; false for an unknown channel.
    bool post(const std::string& channelId, Comment comment);
    int pageSize() const { return pageSize_; }

    CommentBoard() = default;
    CommentBoard& operator=(CommentBoard&& other) noexcept;

private:
    mutable std::mutex mutex_;
    int pageSize_ = 10;
    std::map<std::string, std::deque<Comment>> channels_;
};

}  // namespace demo
