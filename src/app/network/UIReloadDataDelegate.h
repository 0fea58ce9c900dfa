#pragma once
#include <memory>

namespace orv {

class DisToUIDelegateEntity;

// A screen that reloads from reload records, always on the main thread.
class UIReloadDataDelegate {
public:
    virtual ~UIReloadDataDelegate() = default;
    virtual void ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) {}
};

}  // namespace orv
