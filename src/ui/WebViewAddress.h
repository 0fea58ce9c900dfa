#pragma once
#include <string>
#include <utility>
#include <vector>

namespace ui {

// The address arithmetic the web view needs: relative links, redirect targets and form
// encoding. Not a general URL parser.
struct WebViewAddress {
    std::string scheme;      // lower case
    std::string authority;   // host[:port], as written
    std::string path;        // starts with "/" when there is an authority
    std::string query;       // without "?"
    bool hasQuery = false;

    static WebViewAddress parse(const std::string& url);
    std::string toString() const;
    std::string host() const;   // lower case, without port

    // ref read against base (fragments dropped).
    static std::string resolve(const std::string& base, const std::string& ref);
    static bool isWeb(const std::string& url);   // http or https with a host
    // application/x-www-form-urlencoded
    static std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace ui
