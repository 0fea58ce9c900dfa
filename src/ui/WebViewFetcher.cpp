#include "ui/WebViewFetcher.h"

namespace ui {

WebViewFetcher::Fetch WebViewFetcher::shared() {
    return [](const WebViewRequest&, std::function<void(WebViewResponse)> done) {
        WebViewResponse none;
        none.error = "no HTTP client";
        done(std::move(none));
    };
}

}  // namespace ui
