#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sys {

class HttpGzip {
public:
    enum class Failure { None, Corrupt, Truncated, TooLarge };
    // The inflated bytes of one or more gzip members; none when the data is corrupt, cut short or
    // would inflate beyond maxBytes (the reason goes to failure).
    static std::optional<std::string> inflate(std::string_view data, size_t maxBytes,
                                              Failure* failure = nullptr);
};

}  // namespace sys
