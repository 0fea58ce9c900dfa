#pragma once
#include <functional>

#include "sys/HttpRequest.h"
#include "sys/HttpResponse.h"

namespace ui {

// The web view's road to the network: the shared HTTP client with the shared cookie store,
// redirects not followed, so the view can ask about every hop.
class WebViewFetcher {
public:
    using Fetch = std::function<void(const sys::HttpRequest&, std::function<void(sys::HttpResponse)>)>;
    static Fetch shared();
};

}  // namespace ui
