#pragma once
#include <memory>

#include "sys/HttpDelegate.h"

namespace orv {

class NewFeedbackViewController;

// Hears one feedback request for the form. The answer is read on the HTTP client's callback
// thread; what the form shows is posted to the main loop, where the form is looked up. The form
// is only ever touched on the main thread, so it is never kept alive or destroyed elsewhere.
class FeedbackRequestRelay : public sys::HttpDelegate, public std::enable_shared_from_this<FeedbackRequestRelay> {
public:
    explicit FeedbackRequestRelay(std::weak_ptr<NewFeedbackViewController> form) : form_(std::move(form)) {}

    void requestFinished(const sys::HttpResult& result) override;
    void requestFailed(const sys::HttpResult& result) override;
    // Main thread: from now on the request reports to nobody.
    void detach() { form_.reset(); }

private:
    std::weak_ptr<NewFeedbackViewController> form_;   // read and written on the main thread only
};

}  // namespace orv
