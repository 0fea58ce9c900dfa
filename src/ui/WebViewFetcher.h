#pragma once
#include <functional>

#include "ui/WebViewRequest.h"

namespace ui {

// The web view's road to the network: the shared HTTP client with the shared cookie store,
// redirects not followed, so the view can ask about every hop.
class WebViewFetcher {
public:
    using Fetch = std::function<void(const WebViewRequest&, std::function<void(WebViewResponse)>)>;
    static Fetch shared();
};

}  // namespace ui
