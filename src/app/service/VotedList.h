#pragma once
#include <string>
#include <vector>

namespace sys {
class UserDefaults;
}

namespace orv {

// The ids of the votes cast on this device, in the order of voting, kept in the user defaults
// under "votedids". Never trimmed: the same id may appear more than once.
class VotedList {
public:
    static constexpr const char* kDefaultsKey = "votedids";

    // Empty when nothing is stored, or the stored value is not a list of texts.
    static std::vector<std::string> votedIds(sys::UserDefaults& defaults);
    static std::vector<std::string> votedIds();
    static bool hasVoted(const std::string& vid, sys::UserDefaults& defaults);
    static bool hasVoted(const std::string& vid);
    // Appends and writes the defaults file at once, so a vote is remembered even if the
    // program ends right after it.
    static void addVotedId(const std::string& vid, sys::UserDefaults& defaults);
    static void addVotedId(const std::string& vid);
};

}  // namespace orv
