/*
 * Keeps votes loaded from JSON, reports them with their sums and counts cast votes. Loading fills
 * a separate board and moves it in only when all the data is valid; it refuses repeated choice ids
 * because casting searches all channels by that id alone. Reporting and casting take the same
 * mutex, so a report's counts and sum belong to one moment. A successful load replaces the counts
 * and the record of who has voted.
 */
#include "VoteBoard.h"

namespace demo {

VoteBoard& VoteBoard::operator=(VoteBoard&& other) noexcept {
    // A mutex cannot be moved, so only the channels are. scoped_lock takes both mutexes without
    // deadlock even if two boards are assigned to each other at once.
    std::scoped_lock lock(mutex_, other.mutex_);
    channels_ = std::move(other.channels_);
    return *this;
}

std::optional<std::string> VoteBoard::load(const sys::Json& json, VoteBoard& into) {
    if (!json.is_object() || !json.value("channels", sys::Json()).is_object()) return "votes: no \"channels\" object";
    VoteBoard board;
    std::set<std::string> choiceIds;
    for (auto& [channel, list] : json["channels"].items()) {
        if (!list.is_array()) return "votes of channel " + channel + ": not a list";
        auto& votes = board.channels_[channel];
        for (auto& item : list) {
            Vote vote;
            try {
                vote.id = item.at("voteid").get<std::string>();
                vote.question = item.at("name").get<std::string>();
                // Only the exact text "False" ends a vote; a missing status leaves it open.
                vote.ended = item.value("status", std::string("True")) == "False";
                for (auto& c : item.at("voteitem")) {
                    Choice choice{c.at("id").get<std::string>(), c.at("name").get<std::string>(), c.value("num", 0LL)};
                    if (!choiceIds.insert(choice.id).second) return "votes: choice id " + choice.id + " appears twice";
                    vote.choices.push_back(std::move(choice));
                }
            } catch (const sys::Json::exception& e) {
                return "votes of channel " + channel + ": " + e.what();
            }
            votes.push_back(std::move(vote));
        }
    }
    into = std::move(board);
    return std::nullopt;
}

sys::Json VoteBoard::votesOf(const std::string& channelId) const {
    std::lock_guard lock(mutex_);
    sys::Json list = sys::Json::array();
    auto found = channels_.find(channelId);
    if (found == channels_.end()) return list;
    for (auto& vote : found->second) {
        long long sum = 0;
        sys::Json choices = sys::Json::array();
        for (auto& c : vote.choices) {
            sum += c.count;
            choices.push_back({{"id", c.id}, {"name", c.name}, {"num", std::to_string(c.count)}});
        }
        list.push_back({{"voteid", vote.id}, {"name", vote.question}, {"status", vote.ended ? "False" : "True"},
                        {"sumnum", std::to_string(sum)}, {"voteitem", choices}});
    }
    return list;
}

VoteBoard::Cast VoteBoard::cast(const std::string& choiceId, const std::string& uid) {
    std::lock_guard lock(mutex_);
    for (auto& [channel, votes] : channels_)
        for (auto& vote : votes)
            for (auto& choice : vote.choices)
                if (choice.id == choiceId) {
                    if (vote.ended) return Cast::Ended;
                    // insert() tests and records the uid in one step, so a second cast on this
                    // vote is refused whichever choice it names. An ended vote returns earlier and
                    // records nobody.
                    if (!vote.voters.insert(uid).second) return Cast::AlreadyVoted;
                    ++choice.count;
                    return Cast::Counted;
                }
    return Cast::UnknownChoice;
}

}  // namespace demo
