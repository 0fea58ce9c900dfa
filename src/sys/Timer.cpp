#include "sys/Timer.h"

#include "sys/RunLoop.h"

namespace sys {

Timer::Timer(RunLoop& loop, double interval, bool repeats, Action action)
    : loop_(&loop), interval_(interval), repeats_(repeats), action_(std::move(action)) {}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Action action) {
    return RunLoop::current().addTimer(interval, repeats, std::move(action));
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void()> action) {
    return scheduled(interval, repeats, Action([action = std::move(action)](Timer&) { action(); }));
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    action_ = nullptr;   // releases what the action captured, as the loop no longer needs it
    loop_->timerChanged();
}

void Timer::setFireDate(double date) {
    fireDate_ = date;
    loop_->timerChanged();
}

void Timer::fire() {
    if (!valid_) return;
    auto keep = shared_from_this();
    auto action = action_;   // the action may invalidate this timer while it runs
    if (!repeats_) {
        valid_ = false;
        action_ = nullptr;
    }
    if (action) action(*this);
    if (!repeats_) loop_->timerChanged();
}

}  // namespace sys
