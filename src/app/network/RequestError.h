#pragma once
#include <string>

namespace orv {

// Why a request failed: the HTTP client's error for a transport failure, or for a refused
// answer the server's failure text as the domain with code 0.
struct RequestError {
    std::string domain;
    long code = 0;
    std::string description;
};

}  // namespace orv
