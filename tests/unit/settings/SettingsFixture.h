#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/ModelessAlert.h"
#include "app/utility/TivPrompt.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "unit/shell/ShellFixture.h"

namespace settings {

// A window with the settings screen as the root of its stack, the network pinned to Wi-Fi and a
// recording opener in place of the desktop's.
class SettingsTest : public shell::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        sys::Reachability::setOverride(2);
        ui::Application::shared().setURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        ui::Application::shared().setURLHandler({});
        sys::Reachability::setOverride(std::nullopt);
        ShellTest::TearDown();
        // The screens go with the test, not at exit after the request road's singletons.
        ui::Application::shared().reset();
    }
    // The settings screen on screen in its stack.
    void showSettings() {
        screen = std::make_shared<orv::SettingViewController>();
        stack = orv::TivoraNavgationController::initWithRootViewController(screen);
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        advance(1);
    }
    // The row button whose title is that text.
    static ui::Button* row(ui::View& root, const std::string& title) {
        if (auto* b = dynamic_cast<ui::Button*>(&root); b && b->currentTitle() == title) return b;
        for (const auto& sub : root.subviews())
            if (auto* found = row(*sub, title)) return found;
        return nullptr;
    }
    void tapRow(const std::string& title) {
        ui::Button* button = row(*screen->view(), title);
        ASSERT_TRUE(button) << title;
        button->sendActionsForControlEvents(ui::TouchUpInside);
    }
    // Every alert on screen, front-most last.
    static void collectAlerts(ui::View& root, std::vector<ui::AlertView*>& out) {
        if (auto* a = dynamic_cast<ui::AlertView*>(&root)) out.push_back(a);
        for (const auto& sub : root.subviews()) collectAlerts(*sub, out);
    }
    std::vector<ui::AlertView*> alerts() const {
        std::vector<ui::AlertView*> out;
        collectAlerts(*window, out);
        return out;
    }
    // The toast on screen and the view it stands over; empty text when none is up.
    static std::string toast(ui::View** over = nullptr) {
        const auto& alert = orv::TivPrompt::sharedInstance()->modeAlert();
        if (!alert || !alert->superview()) return "";
        if (over) *over = alert->superview();
        return alert->textView()->text();
    }

    std::shared_ptr<orv::SettingViewController> screen;
    std::shared_ptr<orv::TivoraNavgationController> stack;
    std::vector<std::string> opened;
};

}  // namespace settings
