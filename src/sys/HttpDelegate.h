#pragma once
#include "sys/HttpResponse.h"

namespace sys {

// Receives the reports of asynchronous requests, always on the client's one callback thread.
// Held weakly: a delegate that has gone hears nothing.
class HttpDelegate {
public:
    virtual ~HttpDelegate() = default;
    // Any status other than 401 counts as finished; the body decides what it means.
    virtual void requestFinished(const HttpResult& result) = 0;
    virtual void requestFailed(const HttpResult& result) = 0;
    // The final answer's status and headers, just before its finish or failure report; not sent
    // when no answer arrived.
    virtual void didReceiveResponseHeaders(const HttpResult&) {}
};

}  // namespace sys
