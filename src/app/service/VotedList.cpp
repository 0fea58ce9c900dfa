/*
 * Keeps the cast votes as one list of texts in the user defaults. Each call reads the list afresh,
 * so there is no cached copy to fall out of step, and the overloads without a defaults argument
 * work on the standard ones.
 */
#include "app/service/VotedList.h"

#include <algorithm>

#include "sys/UserDefaults.h"

namespace orv {

std::vector<std::string> VotedList::votedIds(sys::UserDefaults& defaults) {
    return defaults.stringArray(kDefaultsKey).value_or(std::vector<std::string>{});
}

std::vector<std::string> VotedList::votedIds() { return votedIds(sys::UserDefaults::standardUserDefaults()); }

bool VotedList::hasVoted(const std::string& vid, sys::UserDefaults& defaults) {
    auto ids = votedIds(defaults);
    return std::find(ids.begin(), ids.end(), vid) != ids.end();
}

bool VotedList::hasVoted(const std::string& vid) { return hasVoted(vid, sys::UserDefaults::standardUserDefaults()); }

void VotedList::addVotedId(const std::string& vid, sys::UserDefaults& defaults) {
    auto ids = votedIds(defaults);
    // There is no duplicate check: adding "7" to a stored "7" keeps both.
    ids.push_back(vid);
    defaults.setStringArray(kDefaultsKey, std::move(ids));
    defaults.synchronize();
}

void VotedList::addVotedId(const std::string& vid) { addVotedId(vid, sys::UserDefaults::standardUserDefaults()); }

}  // namespace orv
