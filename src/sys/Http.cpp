/*
 * Fronts one process-wide HttpEngine, to which queues, cancelling, default headers and shutdown
 * are passed on. perform() stands apart: it borrows the engine's default headers but runs its
 * transfer on the calling thread. The timeout scale is a separate atomic that can be read without
 * the engine.
 */
#include "sys/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdlib>

#include "sys/Device.h"
#include "sys/HttpCookieStore.h"
#include "sys/HttpEngine.h"
#include "sys/HttpTransfer.h"

namespace sys {

namespace {
std::atomic<double> scale{1.0};
}

Http& Http::shared() {
    // Never destroyed: requests may still be cancelled from other statics' destructors at exit.
    // The threads are joined by the exit handler instead.
    static Http* http = [] {
        auto* made = new Http();
        std::atexit([] { Http::shared().shutdown(); });
        return made;
    }();
    return *http;
}

Http::Http() : engine_(std::make_shared<HttpEngine>()) {}

std::shared_ptr<HttpQueue> Http::queue(const std::string& name, int width) { return engine_->queue(name, width); }

std::shared_ptr<HttpQueue> Http::sharedQueue() { return queue("shared", 4); }

bool Http::cancel(HttpRequestId id) { return engine_->cancel(id); }

// Blocks until curl is done. The delegate and user info are dropped from a copy, so the caller's
// request keeps both and the result comes back by return value alone.
HttpResponse Http::perform(const HttpRequest& request) {
    HttpRequest copy = request;
    copy.delegate.reset();
    copy.userInfo.reset();
    HttpTransfer transfer(0, std::move(copy), engine_->defaultHeaders());
    if (!transfer.handle()) return transfer.setupFailure();
    CURLcode code = curl_easy_perform(static_cast<CURL*>(transfer.handle()));
    return transfer.finish(code);
}

void Http::setDefaultHeader(const std::string& name, const std::string& value) {
    engine_->setDefaultHeader(name, value);
}

HttpHeaderList Http::defaultHeaders() const { return engine_->defaultHeaders(); }

// For "App", "2.1" and "210" this gives "App 2.1 rv:210 (model; Linux version; locale)". The rv
// part is left out when the build version is empty or equals the short one.
std::string Http::userAgent(const std::string& displayName, const std::string& shortVersion,
                            const std::string& buildVersion) {
    std::string version = shortVersion;
    if (!buildVersion.empty() && buildVersion != shortVersion) version += " rv:" + buildVersion;
    return displayName + " " + version + " (" + Device::model() + "; " + Device::systemName() + " " +
           Device::systemVersion() + "; " + Device::localeIdentifier() + ")";
}

// Zero, negative and NaN values all fail the comparison and reset the scale to 1.
void Http::setTimeoutScale(double value) { scale = value > 0 ? value : 1.0; }

double Http::timeoutScale() { return scale; }

bool Http::isCallbackThread() { return shared().engine_->isCallbackThread(); }

void Http::shutdown() { engine_->shutdown(); }

}  // namespace sys
