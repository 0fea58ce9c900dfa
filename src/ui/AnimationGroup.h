#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "sys/Timer.h"

namespace ui {

class Animation;

// The values one animate() call set moving, and its completion. The completion runs once: when
// the duration is over, or as soon as every value was taken over by a later animation.
class AnimationGroup : public std::enable_shared_from_this<AnimationGroup> {
public:
    explicit AnimationGroup(std::function<void(bool)> completion) : completion_(std::move(completion)) {}

    void add(const std::shared_ptr<Animation>& animation) { members_.push_back(animation); }
    void start(double duration);
    void superseded(const Animation& animation);
    bool done() const { return done_; }
    static int running();

private:
    void finish();
    std::vector<std::weak_ptr<Animation>> members_;
    std::function<void(bool)> completion_;
    std::shared_ptr<sys::Timer> timer_;
    bool finished_ = true;
    bool done_ = false;
};

}  // namespace ui
