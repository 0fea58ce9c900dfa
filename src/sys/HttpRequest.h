#pragma once
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sys {

class HttpDelegate;

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;
// Identifies one asynchronous request for cancelling and in its reports; never 0.
using HttpRequestId = unsigned long long;

enum class HttpMethod { Get, Post };

// One request as the caller describes it. Only http and https addresses are fetched.
struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;                       // sent as given with POST
    HttpHeaderList headers;                 // added to (and overriding) the client's defaults
    double timeout = 10;                    // seconds, scaled by Http::setTimeoutScale
    bool useCookies = true;                 // send and store cookies through the shared store
    bool followRedirects = true;            // the web view asks before each hop, so it turns this off
    size_t maxBodyBytes = 64u << 20;        // a larger answer (after inflating) fails
    std::weak_ptr<HttpDelegate> delegate;   // asynchronous reports; none is allowed
    std::any userInfo;                      // echoed back in the reports, never looked at
};

}  // namespace sys
