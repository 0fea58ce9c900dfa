/*
 * Gives screen tests a window on a clock they move by hand, and view controllers that log their
 * appearance calls. ScreenTest owns the clock, the log and the window; the recorders it makes
 * write to that one log, so calls from several screens keep their relative order. A test shows or
 * dismisses a screen, calls settle to let animations finish, then reads the log through take or
 * checks geometry with sameRect.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace screens {

using Log = std::vector<std::string>;

// Frames under quarter turns carry rounding; a hundredth of a point is the same place.
inline ::testing::AssertionResult sameRect(const gfx::Rect& a, const gfx::Rect& b) {
    auto close = [](double x, double y) { return std::abs(x - y) < 0.01; };
    if (close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.width(), b.width()) && close(a.height(), b.height()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height()
                                         << ") is not (" << b.x() << ", " << b.y() << ", " << b.width() << ", "
                                         << b.height() << ")";
}

// A screen that writes every appearance call, prefixed with its name, into a shared log.
class Recorder : public ui::ViewController {
public:
    // The log is written to without a null check, so a valid one must be passed.
    Recorder(std::string name, std::shared_ptr<Log> log, unsigned orientations = ui::InterfaceOrientationMaskPortrait)
        : name_(std::move(name)), log_(std::move(log)), orientations_(orientations) {}
    std::string className() const override { return "Recorder"; }
    void viewDidLoad() override { log_->push_back(name_ + ".load"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }
    unsigned supportedInterfaceOrientations() const override { return orientations_; }

private:
    std::string name_;
    std::shared_ptr<Log> log_;
    unsigned orientations_;
};

// A window of the tall screen on a manual clock; animations end when the clock is advanced.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manual clock goes in before the window exists, so whatever the test starts runs on
        // time that it controls.
        sys::RunLoop::main().setClock(clock);
        ui::Application::shared().reset();
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    }
    void TearDown() override {
        // Pending work is finished on the manual clock before a steady one replaces it, so that it
        // does not carry over into the next test.
        settle();
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    std::shared_ptr<Recorder> recorder(const std::string& name,
                                       unsigned orientations = ui::InterfaceOrientationMaskPortrait) {
        return std::make_shared<Recorder>(name, log, orientations);
    }
    // Finishes every animation and posted task.
    void settle() {
        // A finished animation may post a task, and that task may start another animation, so
        // draining and advancing alternate for ten rounds, ten seconds in all. The last drain runs
        // what the final advance posted.
        for (int i = 0; i < 10; ++i) {
            sys::RunLoop::main().runUntilIdle();
            clock->advance(1.0);
        }
        sys::RunLoop::main().runUntilIdle();
    }
    Log take() {
        // The log is copied and emptied in place rather than replaced, because the recorders hold
        // the same object and must go on writing to it.
        Log out = *log;
        log->clear();
        return out;
    }

    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<ui::Window> window;
};

}  // namespace screens
