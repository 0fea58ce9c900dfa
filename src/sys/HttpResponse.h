#pragma once
#include <optional>
#include <string>

#include "sys/HttpRequest.h"

namespace sys {

enum class HttpErrorCode {
    ConnectionFailure = 1,   // refused, unreachable, reset, nothing answered
    TimedOut = 2,
    Authentication = 3,      // the server answered 401
    InvalidRequest = 4,      // malformed address or a scheme other than http/https (redirects too)
    TooManyRedirects = 5,
    BodyTooLarge = 6,
    BadContent = 7,          // a compressed body that is corrupt or cut short
    Internal = 8,
};

struct HttpError {
    std::string domain = "orvaline.http";
    HttpErrorCode code = HttpErrorCode::Internal;
    std::string description;
};

// The final answer after redirects. status is 0 when no answer arrived.
struct HttpResponse {
    long status = 0;
    HttpHeaderList headers;      // of the final answer, in the order received
    std::string body;            // raw bytes, inflated when the answer was gzip
    std::string text;            // body decoded to UTF-8 by the Content-Type charset
    std::string finalUrl;        // after the redirects that were followed
    std::string redirectUrl;     // absolute Location of a redirect not followed; else empty
    std::optional<HttpError> error;

    bool failed() const { return error.has_value(); }
    // The first header of that name, compared without case; empty when absent.
    std::string header(const std::string& name) const;
};

// What an asynchronous request reports to its delegate.
struct HttpResult {
    HttpRequestId id = 0;
    std::any userInfo;
    HttpResponse response;
};

}  // namespace sys
