#pragma once
#include <deque>
#include <functional>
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
// A chatter channel gets comments by itself: entry k of the chatter list (cycling through it)
// stands on top of that channel from load time + k x everySeconds, so a client's periodic
// refresh sees new comments without anyone posting.
class CommentBoard {
public:
    // Seconds on a monotonic scale.
    using Clock = std::function<double()>;
    static double steadySeconds();

    // From {"pageSize": n, "channels": {id: [{"content", "uid", "uname"}, ...]},
    // optionally "chatter": {"channel": id, "everySeconds": s, "comments": [...]}}. The chatter's
    // time starts now, by clock.
    static std::optional<std::string> load(const sys::Json& json, CommentBoard& into, Clock clock = steadySeconds);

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
    // Puts the chatter entries that have come due on top of their channel. Under the lock.
    void catchUp() const;

    mutable std::mutex mutex_;
    int pageSize_ = 10;
    // Mutable: reading a page first brings the chatter up to date.
    mutable std::map<std::string, std::deque<Comment>> channels_;
    std::string chatterChannel_;
    double chatterEvery_ = 0;
    std::vector<Comment> chatter_;
    mutable long long chatterShown_ = 0;
    double chatterStart_ = 0;
    Clock clock_ = steadySeconds;
};

}  // namespace demo
