#pragma once
#include <memory>
#include <mutex>
#include <vector>

namespace sys {

class RunLoop;

// Seconds on a monotonic scale. Run loops read their timers against one of these, so tests can move
// time by hand instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SteadyClock : public Clock {
public:
    double now() const override;
};

// A clock that moves only when told. advance() fires, in fire-date order and on the calling thread,
// every timer of the attached run loops that falls due, together with the tasks they post.
class ManualClock : public Clock, public std::enable_shared_from_this<ManualClock> {
public:
    explicit ManualClock(double start = 1000.0) : now_(start) {}
    double now() const override;
    void advance(double seconds);

private:
    friend class RunLoop;
    void setNow(double t);
    void attach(RunLoop* loop);
    void detach(RunLoop* loop);
    mutable std::mutex mutex_;
    double now_;
    std::vector<RunLoop*> loops_;
};

}  // namespace sys
