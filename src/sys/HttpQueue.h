#pragma once
#include <memory>
#include <string>

#include "sys/HttpRequest.h"

namespace sys {

class HttpEngine;

// A named line of requests: at most width() run at once, the rest wait in the order added. A
// failure ends only its own request. Made by Http::queue.
class HttpQueue {
public:
    const std::string& name() const { return name_; }
    int width() const;
    void setWidth(int width);   // at least 1; more waiting requests start at once when it grows

    // Queues the request and starts it when a place is free; the id is for Http::cancel.
    HttpRequestId add(HttpRequest request);

    HttpQueue(std::shared_ptr<HttpEngine> engine, std::string name);

private:
    std::shared_ptr<HttpEngine> engine_;
    std::string name_;
};

}  // namespace sys
