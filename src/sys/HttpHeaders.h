#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "sys/HttpRequest.h"

namespace sys {

// Pure text rules for header lines, shared by the client and its tests.
class HttpHeaders {
public:
    static bool equalNames(std::string_view a, std::string_view b);   // without case
    static std::string find(const HttpHeaderList& headers, std::string_view name);
    // "HTTP/1.1 200 OK" -> 200; none for anything else.
    static std::optional<long> parseStatusLine(std::string_view line);
    // "Name: value\r\n" -> trimmed pair; none for a line without a colon or an empty name.
    static std::optional<std::pair<std::string, std::string>> parseLine(std::string_view line);
    // The charset parameter of a Content-Type value, unquoted; empty when it names none.
    static std::string charsetOf(std::string_view contentType);
    // The request's headers over the defaults (same name, without case, replaces).
    static HttpHeaderList merge(const HttpHeaderList& defaults, const HttpHeaderList& own);
};

}  // namespace sys
