#pragma once
#include <optional>
#include <string>

namespace orv {

// A count as the vote records carry it (decimal text) as a number; none, or a text that does not
// start with a number, counts 0.
long long voteCount(const std::optional<std::string>& num);

}  // namespace orv
