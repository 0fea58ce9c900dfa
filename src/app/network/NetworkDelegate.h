#pragma once
#include <memory>

namespace orv {

class NetworkEntity;

// Told by the network layer when an exchange ends: on the HTTP callback thread when it finished
// or failed, at once on the cancelling thread when it was cancelled.
class NetworkDelegate {
public:
    virtual ~NetworkDelegate() = default;
    virtual void NetworkReturn(std::shared_ptr<NetworkEntity> exchange) = 0;
};

}  // namespace orv
