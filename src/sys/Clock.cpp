/*
 * Reads real time from the steady clock, and test time from a stored value. advance() takes each
 * attached loop to the target, then stores it. One mutex guards the time and the loop list.
 */
#include "sys/Clock.h"

#include <algorithm>
#include <chrono>

#include "sys/RunLoop.h"

namespace sys {

double SteadyClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::setNow(double t) {
    std::lock_guard lock(mutex_);
    now_ = t;
}

void ManualClock::advance(double seconds) {
    double target = now() + std::max(0.0, seconds);
    // Copied so the lock is free while loops run: timers they fire may call now() or detach(),
    // which take it.
    std::vector<RunLoop*> loops;
    {
        std::lock_guard lock(mutex_);
        loops = loops_;
    }
    for (auto* loop : loops) loop->advanceClockTo(target);
    setNow(target);
}

void ManualClock::attach(RunLoop* loop) {
    std::lock_guard lock(mutex_);
    if (std::find(loops_.begin(), loops_.end(), loop) == loops_.end()) loops_.push_back(loop);
}

void ManualClock::detach(RunLoop* loop) {
    std::lock_guard lock(mutex_);
    loops_.erase(std::remove(loops_.begin(), loops_.end(), loop), loops_.end());
}

}  // namespace sys
