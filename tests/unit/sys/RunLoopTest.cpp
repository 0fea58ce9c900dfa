/*
 * Checks when and in what order the main run loop runs timers, delayed performs and posted tasks.
 * The fixture installs a manual clock, so advancing it fires what falls due without real waiting.
 * The last test uses no fixture and waits in real time for another thread.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "sys/RunLoop.h"

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { sys::RunLoop::main().setClock(clock); }
    // The main loop is shared by the process, so the manual clock must come off before the
    // real-time test runs.
    void TearDown() override { sys::RunLoop::main().setClock(nullptr); }
    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    sys::RunLoop& loop = sys::RunLoop::main();
};

TEST_F(RunLoopTest, TimersFireInFireDateOrderAsTheClockAdvances) {
    std::vector<std::string> fired;
    auto late = sys::Timer::scheduled(2.0, false, [&] { fired.push_back("late"); });
    auto early = sys::Timer::scheduled(0.5, false, [&] { fired.push_back("early"); });
    auto tick = sys::Timer::scheduled(1.0, true, [&] { fired.push_back("tick"); });
    clock->advance(0.4);
    EXPECT_TRUE(fired.empty());
    // Time moves from 0.4 to 2.4, passing early at 0.5, tick at 1.0, and late and tick together at
    // 2.0. On that tie late goes first.
    clock->advance(2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "tick", "late", "tick"}));
    EXPECT_FALSE(late->isValid());
    EXPECT_TRUE(tick->isValid());
    tick->invalidate();
    clock->advance(5.0);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(RunLoopTest, FireDateCanBeMovedAndTheTimerCanInvalidateItself) {
    int count = 0;
    auto timer = sys::Timer::scheduled(1.0, true, [&](sys::Timer& t) {
        if (++count == 2) t.invalidate();
    });
    timer->setFireDate(loop.now() + 10.0);
    clock->advance(9.0);
    EXPECT_EQ(count, 0);
    // From 9 the clock runs to 29. The moved timer fires at 10 and at 11, where it invalidates
    // itself; otherwise it would go on firing once a second.
    clock->advance(20.0);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, PerformAfterDelaySkipsADeadTargetAndCanBeCancelled) {
    struct Target { int calls = 0; };
    auto alive = std::make_shared<Target>();
    auto doomed = std::make_shared<Target>();
    auto cancelled = std::make_shared<Target>();
    int doomedCalls = 0;
    loop.performAfterDelay<Target>(1.0, alive, [](Target& t) { ++t.calls; });
    loop.performAfterDelay<Target>(1.0, doomed, [&](Target&) { ++doomedCalls; });
    loop.performAfterDelay<Target>(1.0, cancelled, [](Target& t) { ++t.calls; });
    // This was the only owner, as a waiting perform does not keep its target alive.
    doomed.reset();
    loop.cancelPerforms(cancelled.get());
    clock->advance(1.0);
    EXPECT_EQ(alive->calls, 1);
    EXPECT_EQ(doomedCalls, 0);
    EXPECT_EQ(cancelled->calls, 0);
}

TEST_F(RunLoopTest, RunUntilIdleRunsTasksPostedFromOtherThreadsAndTheirFollowUps) {
    std::vector<int> order;
    std::thread worker([&] {
        loop.post([&] {
            order.push_back(1);
            loop.post([&] { order.push_back(3); });
        });
    });
    // Joining before the next post fixes the order: 1 is queued ahead of 2, and 3 is queued only
    // while 1 runs, so behind 2.
    worker.join();
    loop.post([&] { order.push_back(2); });
    EXPECT_TRUE(sys::RunLoop::isMainThread());
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(RunLoopRealTime, RunUntilWaitsForAPostFromAnotherThread) {
    auto& loop = sys::RunLoop::main();
    bool done = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.post([&] { done = true; });
    });
    // The posted task runs on this thread, inside runUntil, so the plain bool needs no lock.
    EXPECT_TRUE(loop.runUntil([&] { return done; }, 5.0));
    worker.join();
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
}

}  // namespace
