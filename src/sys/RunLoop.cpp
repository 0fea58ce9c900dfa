/*
 * Runs the tasks and timers of a thread's event loop. Work is queued under mutex_ and wake_ is
 * signalled; the loop then takes it in passes, queued tasks first and due timers after them.
 * Callbacks run with mutex_ released, because they may post, add timers or cancel calls, which
 * take the same non-recursive lock. With a ManualClock, advanceClockTo() steps the time from one
 * fire date to the next instead of waiting for it.
 */
#include "sys/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace sys {

namespace {
std::thread::id mainThreadId;
std::once_flag mainOnce;
RunLoop* mainLoop = nullptr;
}  // namespace

RunLoop::RunLoop() : clock_(std::make_shared<SteadyClock>()) {}

// setClock() hands a ManualClock this loop's raw pointer, so the pointer is taken back before the
// loop goes.
RunLoop::~RunLoop() {
    if (auto manual = std::dynamic_pointer_cast<ManualClock>(clock_)) manual->detach(this);
}

RunLoop& RunLoop::main() {
    std::call_once(mainOnce, [] {
        mainThreadId = std::this_thread::get_id();
        mainLoop = &current();
    });
    return *mainLoop;
}

RunLoop& RunLoop::current() {
    // Leaked on purpose: the main loop must outlive every static that posts to it at exit.
    thread_local RunLoop* loop = new RunLoop();
    return *loop;
}

bool RunLoop::isMainThread() {
    // Settles the main thread before comparing; if nobody has asked yet, the calling thread
    // becomes the main one and the answer is true.
    main();
    return std::this_thread::get_id() == mainThreadId;
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

double RunLoop::now() const {
    std::lock_guard lock(mutex_);
    return clock_->now();
}

// A null clock selects a SteadyClock. Fire dates of existing timers are not converted here, so
// they are then compared with the new clock's seconds.
void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(mutex_);
    if (auto old = std::dynamic_pointer_cast<ManualClock>(clock_)) old->detach(this);
    clock_ = clock ? std::move(clock) : std::make_shared<SteadyClock>();
    if (auto manual = std::dynamic_pointer_cast<ManualClock>(clock_)) manual->attach(this);
}

std::shared_ptr<Clock> RunLoop::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

std::shared_ptr<Timer> RunLoop::addTimer(double interval, bool repeats, Timer::Action action) {
    auto timer = std::make_shared<Timer>(*this, std::max(0.0, interval), repeats, std::move(action));
    // now() locks mutex_ itself, so the date is computed before the lock below is taken.
    timer->fireDate_ = now() + timer->interval_;
    {
        std::lock_guard lock(mutex_);
        timers_.push_back(timer);
    }
    wake_.notify_all();
    return timer;
}

// Drops timers that became invalid and wakes a waiting runOnce(), whose sleep was measured from
// the old fire dates.
void RunLoop::timerChanged() {
    {
        std::lock_guard lock(mutex_);
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                     [](const auto& t) { return !t->valid_; }),
                      timers_.end());
    }
    wake_.notify_all();
}

void RunLoop::registerPerform(const void* target, const std::shared_ptr<Timer>& timer) {
    std::lock_guard lock(mutex_);
    // Finished and cancelled calls are pruned at each registration, so the list does not keep
    // growing.
    std::erase_if(performs_, [](const auto& p) { return p.second.expired() || !p.second.lock()->isValid(); });
    performs_.emplace_back(target, timer);
}

void RunLoop::cancelPerforms(const void* target) {
    std::vector<std::shared_ptr<Timer>> cancelled;
    {
        std::lock_guard lock(mutex_);
        for (auto it = performs_.begin(); it != performs_.end();) {
            if (it->first == target) {
                if (auto t = it->second.lock()) cancelled.push_back(t);
                it = performs_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // invalidate() comes back through timerChanged(), which locks mutex_, so it must wait until
    // the lock above is released.
    for (auto& t : cancelled) t->invalidate();
}

// The caller holds mutex_. Infinity means no valid timer, which leaves runOnce() its full wait.
double RunLoop::nextFireDate() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : timers_)
        if (t->valid_) next = std::min(next, t->fireDate_);
    return next;
}

bool RunLoop::fireDueTimers() {
    // Fire one timer at a time, earliest first, so an action that reschedules or invalidates
    // others is seen before they run.
    bool fired = false;
    for (;;) {
        std::shared_ptr<Timer> due;
        {
            std::lock_guard lock(mutex_);
            double t = clock_->now();
            // The strict comparison lets the timer added first win when two share a fire date.
            for (const auto& timer : timers_)
                if (timer->valid_ && timer->fireDate_ <= t && (!due || timer->fireDate_ < due->fireDate_))
                    due = timer;
        }
        if (!due) return fired;
        fired = true;
        // The next date is set before the action runs, so a date the action sets itself is kept. A
        // zero interval becomes 1 ms, or the timer would stay due and this loop would not end.
        if (due->repeats_) {
            double interval = due->interval_ > 0 ? due->interval_ : 1e-3;
            due->fireDate_ += interval;
            double t = now();
            // With interval 1, a beat due at 10 and noticed at 13.5 moves to 11, which is past, so
            // the next is 14.5: one firing, not four.
            if (due->fireDate_ <= t) due->fireDate_ = t + interval;   // skip missed beats
        }
        due->fire();
    }
}

bool RunLoop::runReady() {
    bool ran = false;
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Tasks posted while this batch runs land in the emptied queue and wait for the next pass.
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        task();
        ran = true;
    }
    if (fireDueTimers()) ran = true;
    return ran;
}

bool RunLoop::runOnce(double maxWait) {
    if (runReady()) return true;
    if (maxWait <= 0) return false;
    {
        std::unique_lock lock(mutex_);
        double wait = maxWait;
        // Only real time can be slept away: a ManualClock's dates say nothing about how long to
        // wait, so maxWait stands.
        if (!std::dynamic_pointer_cast<ManualClock>(clock_)) {
            double next = nextFireDate() - clock_->now();
            wait = std::min(wait, std::max(0.0, next));
        }
        // Checked under the lock, so a task posted since the first runReady() is not slept
        // through.
        if (tasks_.empty() && !quit_)
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
    }
    return runReady();
}

void RunLoop::runUntilIdle() {
    while (runReady()) {
    }
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double timeout) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (!pred()) {
        auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return pred();
        // The cap has pred() checked again about every 50 ms even if what changed it did not wake
        // the loop.
        runOnce(std::min(left, 0.05));
    }
    return true;
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        // Lets the loop run again after an earlier quit(); only a quit() made after this point
        // ends it.
        quit_ = false;
    }
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (quit_) break;
        }
        runOnce(0.5);
    }
}

void RunLoop::quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
}

void RunLoop::advanceClockTo(double target) {
    auto manual = std::dynamic_pointer_cast<ManualClock>(clock());
    if (!manual) return;
    runUntilIdle();
    // From 0 to target 2, with timers at 1 and 3, the clock stops at 1, fires the first, then goes
    // to 2 and leaves the other pending. Dates are read again each round, as actions may add or
    // move timers.
    for (;;) {
        double next;
        {
            std::lock_guard lock(mutex_);
            next = nextFireDate();
        }
        if (next > target) break;
        if (next > manual->now()) manual->setNow(next);
        runUntilIdle();
    }
    manual->setNow(target);
    runUntilIdle();
}

}  // namespace sys
