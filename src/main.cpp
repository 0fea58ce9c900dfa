// Program entry: settings first, then the service hosts, then the window or headless host.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "Service.h"
#include "app/menu/AppDelegate.h"
#include "host/HeadlessHost.h"
#include "host/WindowHost.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// With no host set, the program talks to the built-in demo service, started here in-process on
// loopback; it lives until the program ends. Returns false when it cannot start.
bool startDemoServiceIfNoHosts(std::unique_ptr<demo::Service>& service) {
    auto& settings = sys::Settings::shared();
    if (!settings.restHost().empty() || !settings.listHost().empty() || !settings.statHost().empty() ||
        !settings.pushHost().empty())
        return true;
    std::string portText = settings.get("demo-port");
    char* end = nullptr;
    long port = std::strtol(portText.c_str(), &end, 10);
    if (portText.empty() || *end || port < 0 || port > 65535) {
        std::cerr << "orvaline: --demo-port needs a number from 0 to 65535\n";
        return false;
    }
    service = std::make_unique<demo::Service>();
    if (auto error = service->start(static_cast<int>(port))) {
        std::cerr << "orvaline: cannot start the built-in demo service: " << *error << "\n";
        return false;
    }
    settings.set("rest-host", service->restBase());
    settings.set("list-host", service->listBase());
    settings.set("stat-host", service->statBase());
    settings.set("push-host", service->pushBase());
    std::cerr << "orvaline: no hosts set; using the built-in demo service at " << service->restBase() << "\n";
    return true;
}

// The least a program can show: one window whose root screen says the program's name. The
// start-up benchmark measures the real program against it.
class EmptyWindowDelegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions&) override {
        app.setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
        window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        auto root = std::make_shared<ui::ViewController>();
        auto label = std::make_shared<ui::Label>(gfx::Rect{0, 200, 320, 40});
        label->setText("Orvaline");
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setTextColor(gfx::Color::white());
        root->view()->addSubview(label);
        window_->setRootViewController(root);
        window_->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<ui::Window> window_;
};

}  // namespace

int main(int argc, char** argv) {
    auto& settings = sys::Settings::shared();
    if (auto error = settings.parse(argc, argv)) {
        std::cerr << "orvaline: " << *error << "\n" << sys::Settings::usage();
        return 2;
    }
    if (settings.flag("help")) {
        std::cout << sys::Settings::usage() << "\n" << host::WindowHost::keyHelp();
        return 0;
    }
    std::unique_ptr<demo::Service> demoService;
    if (!startDemoServiceIfNoHosts(demoService)) return 1;
    sys::RunLoop::main();
    std::shared_ptr<ui::ApplicationDelegate> delegate;
    if (settings.flag("empty-window")) delegate = std::make_shared<EmptyWindowDelegate>();
    else delegate = std::make_shared<orv::AppDelegate>();
    if (settings.flag("headless")) return host::HeadlessHost::run(delegate, settings.get("tour"), settings.get("out"));
    return host::WindowHost::run(delegate);
}
