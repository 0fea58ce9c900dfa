#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ApplicationDelegate.h"

namespace sys {
class Timer;
}
namespace ui {
class Window;
}

namespace orv {

class ConnectPushServer;

// The program's own start-up: the window with the drawer (the live screen in the centre, the
// channel menu on the left), push registration, and the start-up reports at launch, on each return
// to the foreground, for a notification that brought the program back and for a waiting badge.
class AppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions& options) override;
    void applicationWillEnterForeground(ui::Application& app) override;
    void applicationDidReceiveRemoteNotification(ui::Application& app, const sys::Json& payload) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& app,
                                                                     const std::vector<uint8_t>& token) override;
    // These five have nothing to do here.
    void applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string&) override {}
    void applicationWillResignActive(ui::Application&) override {}
    void applicationDidEnterBackground(ui::Application&) override {}
    void applicationDidBecomeActive(ui::Application&) override {}
    void applicationWillTerminate(ui::Application&) override {}

    // Ends the window in which a notification counts as having brought the program back.
    void changeStartFlag() { startfrombackground_ = false; }

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    double beginningTime() const { return beginningTime_; }
    float startDuration() const { return startDuration_; }
    bool reportFromPush() const { return reportFromPush_; }
    bool startfrombackground() const { return startfrombackground_; }
    const std::shared_ptr<ConnectPushServer>& pushServer() const { return pushServer_; }

    static constexpr double kLeftSize = 80.0;
    static constexpr double kForegroundWindow = 10.0;
    static constexpr unsigned kNotificationTypes = 7;   // badge, sound and alert

private:
    std::shared_ptr<ui::Window> window_;
    double beginningTime_ = 0;
    float startDuration_ = 0;
    bool reportFromPush_ = false;
    bool startfrombackground_ = false;
    std::shared_ptr<ConnectPushServer> pushServer_;
    std::shared_ptr<sys::Timer> startFlagTimer_;
};

}  // namespace orv
