#include "app/shell/FeedbackRequestRelay.h"

#include "app/shell/NewFeedbackViewController.h"
#include "sys/RunLoop.h"

namespace orv {

void FeedbackRequestRelay::requestFinished(const sys::HttpResult& result) {
    if (!NewFeedbackViewController::isAcceptedAnswer(result.response.text)) return;   // the form stays as it is
    sys::RunLoop::main().post([self = shared_from_this()] {
        if (auto form = self->form_.lock()) form->requestFinished();
    });
}

void FeedbackRequestRelay::requestFailed(const sys::HttpResult&) {
    sys::RunLoop::main().post([self = shared_from_this()] {
        if (auto form = self->form_.lock()) form->requestFailed();
    });
}

}  // namespace orv
