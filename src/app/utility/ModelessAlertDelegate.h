#pragma once

namespace orv {

// Told by a toast bubble once it has left the screen.
class ModelessAlertDelegate {
public:
    virtual ~ModelessAlertDelegate() = default;
    virtual void removeObjectFromList() {}
};

}  // namespace orv
