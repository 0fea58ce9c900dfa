#pragma once
#include <string>
#include <string_view>

namespace demo {

// gzip framing of a body (zlib), for answers to clients that accept it.
class Gzip {
public:
    static std::string compress(std::string_view data);
    // Whether an Accept-Encoding header value allows gzip ("gzip", "gzip;q=0" refuses it).
    static bool accepted(std::string_view acceptEncoding);
};

}  // namespace demo
