#pragma once
#include <map>
#include <string>

namespace demo {

// An answer before it goes on the wire: the fault switch may still change it, and gzip is
// applied last.
struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::map<std::string, std::string> headers;
    bool forceGzip = false;   // sent gzip even to a client that did not ask (a fault)
};

}  // namespace demo
