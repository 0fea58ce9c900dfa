#pragma once
#include <memory>
#include <string>

#include "sys/HttpDelegate.h"
#include "sys/HttpQueue.h"
#include "sys/HttpRequest.h"
#include "sys/HttpResponse.h"

namespace sys {

class HttpEngine;

// The process's HTTP client. Asynchronous requests run on named queues and report on one
// long-lived callback thread (never the main thread); synchronous requests run on the caller's
// thread. Every handle that asks for cookies shares one in-memory store (HttpCookieStore).
// Callable from any thread.
class Http {
public:
    static Http& shared();

    // The queue of that name, made with that width on first use (a later width is ignored).
    std::shared_ptr<HttpQueue> queue(const std::string& name, int width);
    std::shared_ptr<HttpQueue> sharedQueue();   // "shared", width 4

    // True when the request was still waiting or running: it then reports nothing, ever.
    bool cancel(HttpRequestId id);

    // Runs the request on this thread with its own connection, redirects as the request says.
    // A delegate and user info in the request are ignored.
    HttpResponse perform(const HttpRequest& request);

    // Headers every request carries unless it names the same header itself (User-Agent).
    void setDefaultHeader(const std::string& name, const std::string& value);
    HttpHeaderList defaultHeaders() const;

    // "%@ %@ (%@; %@ %@; %@)": name, version (or "version rv:build" when they differ), then the
    // device model, system name, system version and locale from sys::Device.
    static std::string userAgent(const std::string& displayName, const std::string& shortVersion,
                                 const std::string& buildVersion);

    // Multiplies every time-out, so tests can make ten seconds a tenth of one.
    static void setTimeoutScale(double scale);
    static double timeoutScale();

    static bool isCallbackThread();

    // Stops the transfers and joins the threads; pending reports are dropped. Runs at exit by
    // itself; later asynchronous requests report nothing, synchronous ones still work.
    void shutdown();

private:
    Http();
    std::shared_ptr<HttpEngine> engine_;
};

}  // namespace sys
