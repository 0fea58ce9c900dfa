#pragma once
#include <memory>

namespace orv {

class RequestEntity;

// Receives the result of a request, always on the main thread.
class RequestDelegate {
public:
    virtual ~RequestDelegate() = default;
    virtual void RequestFinish(std::shared_ptr<RequestEntity> result) {}
};

}  // namespace orv
