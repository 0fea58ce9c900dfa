#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "sys/Clock.h"
#include "sys/Timer.h"

namespace sys {

// One event loop per thread that needs one. The main loop belongs to the thread that first asks
// for it (the program's main thread, or a test's). Tasks posted from any thread run in order.
class RunLoop {
public:
    static RunLoop& main();
    static RunLoop& current();
    static bool isMainThread();

    void post(std::function<void()> task);   // any thread

    // Runs tasks and timers until quit(); the host's loop.
    void run();
    void quit();
    // Runs what is ready now, then waits up to maxWait seconds (real time) for more; false if
    // nothing ran.
    bool runOnce(double maxWait = 0);
    // Runs posted tasks and timers already due until there are none; never waits.
    void runUntilIdle();
    // Runs the loop until pred() holds or timeout seconds of real time pass; returns pred().
    bool runUntil(const std::function<bool()>& pred, double timeout);

    double now() const;
    void setClock(std::shared_ptr<Clock> clock);
    std::shared_ptr<Clock> clock() const;

    // Runs fn after delay seconds, unless the target has gone or the call was cancelled first.
    // The target key lets cancelPerforms() drop every pending call for one object.
    template <class T>
    std::shared_ptr<Timer> performAfterDelay(double delay, const std::shared_ptr<T>& target,
                                             std::function<void(T&)> fn) {
        std::weak_ptr<T> weak = target;
        auto timer = addTimer(delay, false, [weak, fn = std::move(fn)](Timer&) {
            if (auto self = weak.lock()) fn(*self);
        });
        registerPerform(target.get(), timer);
        return timer;
    }
    void cancelPerforms(const void* target);

    // Used by Timer and ManualClock.
    std::shared_ptr<Timer> addTimer(double interval, bool repeats, Timer::Action action);
    void timerChanged();
    void advanceClockTo(double target);

    ~RunLoop();

private:
    RunLoop();
    bool runReady();           // one pass: tasks, then due timers
    bool fireDueTimers();
    double nextFireDate() const;
    void registerPerform(const void* target, const std::shared_ptr<Timer>& timer);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::pair<const void*, std::weak_ptr<Timer>>> performs_;
    std::shared_ptr<Clock> clock_;
    bool quit_ = false;
};

}  // namespace sys
