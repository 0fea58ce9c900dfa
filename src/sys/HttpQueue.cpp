/*
 * Forwards each call to the shared engine under this queue's name; the object keeps no width or
 * waiting requests itself.
 */
#include "sys/HttpQueue.h"

#include "sys/HttpEngine.h"

namespace sys {

HttpQueue::HttpQueue(std::shared_ptr<HttpEngine> engine, std::string name)
    : engine_(std::move(engine)), name_(std::move(name)) {}

int HttpQueue::width() const { return engine_->width(name_); }

void HttpQueue::setWidth(int width) { engine_->setWidth(name_, width); }

HttpRequestId HttpQueue::add(HttpRequest request) { return engine_->add(name_, std::move(request)); }

}  // namespace sys
