#include "app/network/NetworkEntity.h"

#include "app/network/RequestDelegate.h"
#include "app/network/RequestEntity.h"
#include "sys/RunLoop.h"

namespace orv {

NetworkEntity::NetworkEntity() : NRequestEntity_(std::make_shared<RequestEntity>()) {}

void NetworkEntity::requestReturn(std::shared_ptr<RequestEntity> result) const {
    auto deliver = [delegate = requestDelegate_, gate = deliveryGate_, result = std::move(result)] {
        if (gate && !gate()) return;
        if (auto receiver = delegate.lock()) receiver->RequestFinish(result);
    };
    if (sys::RunLoop::isMainThread()) deliver();
    else sys::RunLoop::main().post(std::move(deliver));
}

}  // namespace orv
