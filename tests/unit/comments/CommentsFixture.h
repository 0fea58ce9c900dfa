#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/utility/TivPrompt.h"
#include "sys/Clock.h"
#include "sys/Files.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace comments {

// A manual clock on the main loop, a fresh application with a key window of the chosen screen
// height, Wi-Fi pinned and nobody signed in.
class CommentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::RunLoop::main().setClock(clock);
        ui::Application::shared().reset();
        ui::Keyboard::shared().reset();
        sys::Reachability::setOverride(2);
        useScreen(568);
        signOut();
    }
    void TearDown() override {
        advance(5);
        // Views the application keeps would otherwise outlive the road's singletons at exit.
        ui::Application::shared().reset();
        ui::Screen::setMainScreen(nullptr);
        ui::Image::setScreenScale(ui::Screen::mainScreen().scale());
        sys::Reachability::setOverride(std::nullopt);
        sys::Settings::shared().set("system-version", "7.0");
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    void useScreen(double height) {
        ui::Application::shared().reset();
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, height}, 2.0, gfx::Size{640, height * 2}));
        ui::Image::setScreenScale(2.0);
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
    }
    void advance(double seconds) {
        clock->advance(seconds);
        sys::RunLoop::main().runUntilIdle();
    }
    static void signIn(const std::string& uid, const std::string& name = "演示观众") {
        orv::LoginEntity user;
        user.setUid(uid);
        user.setName(name);
        orv::LoginViewController::sharedInstance()->saveLoginInfo(user);
    }
    static void signOut() { sys::Files::remove(orv::LoginViewController::getLoginInfoPlistPath()); }
    // The toast on screen now, or empty.
    static std::string toastText() {
        auto prompt = orv::TivPrompt::sharedInstance();
        if (prompt->promptWaitingList().empty()) return {};
        return prompt->promptWaitingList().front().subInfo;
    }

    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::Window> window;
};

// n copies of a one-unit character.
inline std::string repeat(const std::string& unit, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += unit;
    return out;
}

}  // namespace comments
