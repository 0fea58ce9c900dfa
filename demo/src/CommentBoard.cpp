/*
 * Keeps each channel's comments in a deque with the newest at the front and cuts pages out of it
 * on request. load fills a separate board and moves it into the target at the end, so a failed
 * load leaves the target as it was. Pages hold copies of the comments, so a caller may keep one
 * after the lock is released.
 */
#include "CommentBoard.h"

namespace demo {

CommentBoard& CommentBoard::operator=(CommentBoard&& other) noexcept {
    // A mutex cannot be moved, so just the data changes hands. scoped_lock takes both mutexes
    // without deadlock.
    std::scoped_lock lock(mutex_, other.mutex_);
    pageSize_ = other.pageSize_;
    channels_ = std::move(other.channels_);
    return *this;
}

std::optional<std::string> CommentBoard::load(const sys::Json& json, CommentBoard& into) {
    if (!json.is_object() || !json.value("channels", sys::Json()).is_object()) return "comments: no \"channels\" object";
    CommentBoard board;
    board.pageSize_ = json.value("pageSize", 10);
    if (board.pageSize_ < 1) return "comments: \"pageSize\" must be at least 1";
    for (auto& [channel, list] : json["channels"].items()) {
        if (!list.is_array()) return "comments of channel " + channel + ": not a list";
        auto& comments = board.channels_[channel];
        for (auto& item : list) {
            if (!item.is_object()) return "comments of channel " + channel + ": an entry is not an object";
            comments.push_back({item.value("content", std::string()), item.value("uid", std::string()),
                                item.value("uname", std::string())});
        }
    }
    into = std::move(board);
    return std::nullopt;
}

bool CommentBoard::hasChannel(const std::string& channelId) const {
    std::lock_guard lock(mutex_);
    return channels_.count(channelId) != 0;
}

void CommentBoard::addChannel(const std::string& channelId) {
    std::lock_guard lock(mutex_);
    // operator[] creates the list if it is missing and leaves comments already loaded for the
    // channel alone.
    channels_[channelId];
}

CommentPage CommentBoard::page(const std::string& channelId, int page) const {
    std::lock_guard lock(mutex_);
    CommentPage out;
    auto found = channels_.find(channelId);
    if (found == channels_.end()) return out;
    const auto& all = found->second;
    out.total = static_cast<int>(all.size());
    // Rounds up: 21 comments at 10 a page give (21 + 9) / 10 = 3 pages, and none give 0.
    out.pageCount = (out.total + pageSize_ - 1) / pageSize_;
    if (page < 1) return out;
    size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(pageSize_);
    for (size_t i = first; i < all.size() && i < first + static_cast<size_t>(pageSize_); ++i) out.comments.push_back(all[i]);
    return out;
}

bool CommentBoard::post(const std::string& channelId, Comment comment) {
    std::lock_guard lock(mutex_);
    auto found = channels_.find(channelId);
    if (found == channels_.end()) return false;
    found->second.push_front(std::move(comment));
    return true;
}

}  // namespace demo
