#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sys/Json.h"

namespace demo {

// Each channel's votes with their choices and counts. Choice ids are unique across channels,
// since a cast vote names only the choice. A user counts once per vote: the client remembers its
// votes only on the device, so a second device (or fresh defaults) must not count twice. Thread-safe.
class VoteBoard {
public:
    enum class Cast { Counted, Ended, UnknownChoice, AlreadyVoted };

    // From {"channels": {id: [{"voteid", "name", "status", "voteitem": [{"id", "name", "num"}]}]}}.
    static std::optional<std::string> load(const sys::Json& json, VoteBoard& into);

    // The channel's votes as the client reads them ("sumnum" is the sum of the choices' counts);
    // none for a channel without votes.
    sys::Json votesOf(const std::string& channelId) const;
    Cast cast(const std::string& choiceId, const std::string& uid);

    VoteBoard() = default;
    VoteBoard& operator=(VoteBoard&& other) noexcept;

private:
    struct Choice {
        std::string id, name;
        long long count = 0;
    };
    struct Vote {
        std::string id, question;
        bool ended = false;
        std::vector<Choice> choices;
        std::set<std::string> voters;   // uids
    };
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Vote>> channels_;
};

}  // namespace demo
