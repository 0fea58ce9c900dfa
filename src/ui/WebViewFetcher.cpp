/*
 * Sends the web view's requests through the shared client's "webview" queue. The returned function
 * works on a copy of the request with cookies on and redirects off, and a delegate hands the
 * response to the caller's callback, whether the request finished or failed.
 */
#include "ui/WebViewFetcher.h"

#include <memory>

#include "sys/Http.h"

namespace ui {

namespace {

// Keeps itself alive until its one report arrives on the client's callback thread.
class FetchReport : public sys::HttpDelegate {
public:
    std::function<void(sys::HttpResponse)> done;
    std::shared_ptr<FetchReport> keepAlive;

    void requestFinished(const sys::HttpResult& result) override { report(result.response); }
    void requestFailed(const sys::HttpResult& result) override { report(result.response); }

private:
    void report(const sys::HttpResponse& response) {
        // The delegate owns itself through keepAlive; moving that into a local ends the cycle but
        // keeps the object until the callback returns.
        auto self = std::move(keepAlive);
        auto callback = std::move(done);
        if (callback) callback(response);
    }
};

constexpr int kWebQueueWidth = 2;

}  // namespace

WebViewFetcher::Fetch WebViewFetcher::shared() {
    return [](const sys::HttpRequest& request, std::function<void(sys::HttpResponse)> done) {
        auto report = std::make_shared<FetchReport>();
        report->done = std::move(done);
        report->keepAlive = report;
        sys::HttpRequest r = request;
        r.useCookies = true;
        r.followRedirects = false;
        r.delegate = report;
        sys::Http::shared().queue("webview", kWebQueueWidth)->add(std::move(r));
    };
}

}  // namespace ui
