/*
 * Reads a count's leading number and ignores what follows: "12a" gives 12.
 */
#include "app/live/VoteCount.h"

#include <cstdlib>

namespace orv {

long long voteCount(const std::optional<std::string>& num) {
    return num ? std::strtoll(num->c_str(), nullptr, 10) : 0;
}

}  // namespace orv
