#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// One page request of the web view: what its delegate is asked about and what is fetched.
struct WebViewRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// The answer to one request, redirects not followed.
struct WebViewResponse {
    int status = 0;                              // 0: no answer (error says why)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string error;

    std::string header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

}  // namespace ui
