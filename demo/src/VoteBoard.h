#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sys/Json.h"

namespace demo {

// Each channel's votes with their choices and counts. Choice ids are unique across channels,
// since a cast vote names only the choice. Thread-safe.
class VoteBoard {
public:
    enum class Cast { Counted, Ended, UnknownChoice };

    // From {"channels": {id: [{"voteid", "name", "status", "voteitem": [{"id", "name", "num"}]}]}}.
    static std::optional<std::string> load(const sys::Json& json, VoteBoard& into);

    // The channel's votes as the client reads them ("sumnum" is the sum of the choices' counts);
    // none for a channel without votes.
    sys::Json votesOf(const std::string& channelId) const;
    Cast cast(const std::string& choiceId);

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
    };
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Vote>> channels_;
};

}  // namespace demo
