/*
 * Loads comment lists from JSON, serves them in pages and takes new posts, all under one mutex. No
 * timer drives the chatter: page and post first call catchUp, which works out from the clock how
 * many entries are due and pushes the ones not yet shown. New comments go to the front of a
 * channel's deque, so page 1 holds the newest and older ones shift towards later pages.
 */
#include "CommentBoard.h"

#include <chrono>
#include <cmath>

namespace demo {

namespace {

// Appends in list order and stops at the first entry that is not an object, leaving earlier ones
// in the output. A missing field becomes an empty text.
std::optional<std::string> readComments(const sys::Json& list, const std::string& what, std::vector<Comment>& into) {
    if (!list.is_array()) return what + ": not a list";
    for (auto& item : list) {
        if (!item.is_object()) return what + ": an entry is not an object";
        into.push_back({item.value("content", std::string()), item.value("uid", std::string()),
                        item.value("uname", std::string())});
    }
    return std::nullopt;
}

}  // namespace

double CommentBoard::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CommentBoard& CommentBoard::operator=(CommentBoard&& other) noexcept {
    // Locks both boards together without risk of deadlock. The mutexes themselves stay with their
    // boards; only the data moves.
    std::scoped_lock lock(mutex_, other.mutex_);
    pageSize_ = other.pageSize_;
    channels_ = std::move(other.channels_);
    chatterChannel_ = std::move(other.chatterChannel_);
    chatterEvery_ = other.chatterEvery_;
    chatter_ = std::move(other.chatter_);
    chatterShown_ = other.chatterShown_;
    chatterStart_ = other.chatterStart_;
    clock_ = std::move(other.clock_);
    return *this;
}

std::optional<std::string> CommentBoard::load(const sys::Json& json, CommentBoard& into, Clock clock) {
    if (!json.is_object() || !json.value("channels", sys::Json()).is_object()) return "comments: no \"channels\" object";
    // Filled aside and moved over at the very end, so a failed load leaves the caller's board as
    // it was.
    CommentBoard board;
    board.pageSize_ = json.value("pageSize", 10);
    if (board.pageSize_ < 1) return "comments: \"pageSize\" must be at least 1";
    for (auto& [channel, list] : json["channels"].items()) {
        std::vector<Comment> comments;
        if (auto e = readComments(list, "comments of channel " + channel, comments)) return e;
        board.channels_[channel].assign(comments.begin(), comments.end());
    }
    if (json.contains("chatter")) {
        const auto& chatter = json["chatter"];
        if (!chatter.is_object() || !chatter.value("channel", sys::Json()).is_string())
            return "comments: \"chatter\" needs a \"channel\" text";
        board.chatterChannel_ = chatter["channel"].get<std::string>();
        const auto& every = chatter.value("everySeconds", sys::Json());
        if (!every.is_number() || every.get<double>() <= 0) return "comments: \"everySeconds\" must be above 0";
        board.chatterEvery_ = every.get<double>();
        if (auto e = readComments(chatter.value("comments", sys::Json()), "chatter comments", board.chatter_)) return e;
        // Creates the chatter's channel if the lists did not name it, so that hasChannel and post
        // know it.
        board.channels_[board.chatterChannel_];
    }
    board.clock_ = std::move(clock);
    board.chatterStart_ = board.clock_();
    into = std::move(board);
    return std::nullopt;
}

bool CommentBoard::hasChannel(const std::string& channelId) const {
    std::lock_guard lock(mutex_);
    return channels_.count(channelId) != 0;
}

void CommentBoard::addChannel(const std::string& channelId) {
    std::lock_guard lock(mutex_);
    channels_[channelId];
}

// The caller must already hold the mutex, which cannot be locked twice. load accepts only an
// interval above 0, so the division is sound.
void CommentBoard::catchUp() const {
    if (chatter_.empty()) return;
    double elapsed = clock_() - chatterStart_;
    if (elapsed < 0) return;
    // The + 1 makes entry 0 due at once. With an interval of 30 and 65 seconds elapsed, floor
    // gives 2 and three entries are due; if one has been shown, entries 1 and 2 are pushed now.
    long long due = static_cast<long long>(std::floor(elapsed / chatterEvery_)) + 1;
    auto& channel = channels_[chatterChannel_];
    for (; chatterShown_ < due; ++chatterShown_)
        channel.push_front(chatter_[static_cast<size_t>(chatterShown_) % chatter_.size()]);
}

CommentPage CommentBoard::page(const std::string& channelId, int page) const {
    std::lock_guard lock(mutex_);
    catchUp();
    CommentPage out;
    auto found = channels_.find(channelId);
    if (found == channels_.end()) return out;
    const auto& all = found->second;
    out.total = static_cast<int>(all.size());
    // Rounds up: 21 comments at 10 a page give 30 / 10 = 3 pages, and an empty channel gives 0.
    out.pageCount = (out.total + pageSize_ - 1) / pageSize_;
    // A page below 1 still reports the totals, but no comments.
    if (page < 1) return out;
    size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(pageSize_);
    for (size_t i = first; i < all.size() && i < first + static_cast<size_t>(pageSize_); ++i) out.comments.push_back(all[i]);
    return out;
}

bool CommentBoard::post(const std::string& channelId, Comment comment) {
    std::lock_guard lock(mutex_);
    catchUp();   // a post lands above what has come due before it
    auto found = channels_.find(channelId);
    if (found == channels_.end()) return false;
    found->second.push_front(std::move(comment));
    return true;
}

}  // namespace demo
