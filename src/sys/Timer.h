#pragma once
#include <functional>
#include <memory>

namespace sys {

class RunLoop;

// A timer on a run loop. The loop keeps a valid timer alive; invalidate() drops it. Create timers
// with scheduled() on the thread whose loop should fire them.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Action action);
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, std::function<void()> action);

    void invalidate();
    bool isValid() const { return valid_; }
    double fireDate() const { return fireDate_; }
    void setFireDate(double date);   // in the loop clock's seconds
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    void fire();                     // runs the action now; a one-shot timer is then invalid

    Timer(RunLoop& loop, double interval, bool repeats, Action action);

private:
    friend class RunLoop;
    RunLoop* loop_;
    double interval_;
    bool repeats_;
    Action action_;
    double fireDate_ = 0;
    bool valid_ = true;
};

}  // namespace sys
