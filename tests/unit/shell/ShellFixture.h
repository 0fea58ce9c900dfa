/*
 * Gives shell tests a controlled world: time that moves when a test says so, a chosen screen, and
 * a window that fits it. Setup swaps these into process-wide objects, and teardown drains the loop
 * before putting defaults back, so little leaks from one test to the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace shell {

// The four screens the layout code tells apart.
struct ScreenKind {
    const char* name;
    double height;           // points
    double scale;
    // The size in pixels, points times scale: 320 x 568 at 2 gives 640 x 1136. The scale 1 screen
    // has none.
    std::optional<gfx::Size> mode;
};
inline const ScreenKind kShort{"320x480@1", 480, 1, std::nullopt};
inline const ScreenKind kShortRetina{"320x480@2", 480, 2, gfx::Size{640, 960}};
inline const ScreenKind kTallRetina{"320x568@2", 568, 2, gfx::Size{640, 1136}};

// A manual clock on the main loop, a fresh application and a window of the chosen screen.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::RunLoop::main().setClock(clock);
        ui::Application::shared().reset();
        useScreen(kTallRetina);
    }
    void TearDown() override {
        sys::RunLoop::main().runUntilIdle();
        // Five seconds outlast the two-second toasts and closings, so they finish while the test's
        // screen and clock are still in place.
        clock->advance(5);
        sys::RunLoop::main().runUntilIdle();
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
        ui::Screen::setMainScreen(nullptr);
        ui::Image::setScreenScale(ui::Screen::mainScreen().scale());
        sys::Settings::shared().set("system-version", "7.0");
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    void useScreen(const ScreenKind& kind) {
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, kind.height}, kind.scale, kind.mode));
        ui::Image::setScreenScale(kind.scale);
        // Must follow the screen change, because the window takes its size from the main screen's
        // bounds.
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    }
    void advance(double seconds) {
        // Timers due within the step fire in the drain that follows, not while the clock moves.
        clock->advance(seconds);
        sys::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::Window> window;
};

}  // namespace shell
