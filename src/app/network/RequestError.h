#pragma once
#include <string>

namespace orv {

// Why a request failed: the HTTP client's error for a transport failure, or for a refused
// answer the server's failure text as the domain with code 0.
struct RequestError {
    // What went wrong, for screens that tell "the server said no" from "no usable answer came".
    enum class Kind {
        Transport,   // no answer: refused connection, time-out, a broken transfer
        Refused,     // an answer that decodes, whose "return" is neither "True" nor "succ"
        Malformed,   // an answer that is not a JSON object (an error page, cut-off text)
    };

    std::string domain;
    long code = 0;
    std::string description;
    Kind kind = Kind::Transport;
};

}  // namespace orv
