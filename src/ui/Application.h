#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "sys/Json.h"
#include "ui/ApplicationDelegate.h"
#include "ui/DeviceOrientation.h"

namespace ui {

class Window;
class View;
class StatusBar;

// The running program as its screens see it: windows, the status bar, badge, idle timer,
// background and foreground, opening addresses outside, and a stand-in for remote notifications.
class Application {
public:
    static Application& shared();

    static constexpr const char* didEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* willEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* didBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* statusBarOrientationNotification = "ApplicationDidChangeStatusBarOrientationNotification";

    // Windows in the order they were made visible; the key window takes keyboard input.
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
    Window* keyWindow() const;
    void makeKeyWindow(const std::shared_ptr<Window>& window);
    void removeWindow(const Window* window);

    // Launch: reads the launch payload from the "launch-notification" setting (a JSON object).
    void launch(std::shared_ptr<ApplicationDelegate> delegate);
    ApplicationDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // The 20-point status bar.
    static constexpr double statusBarHeight = 20;
    bool statusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    InterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(InterfaceOrientation orientation, bool animated = false);
    // In the window's (portrait) space; empty while hidden.
    gfx::Rect statusBarFrame() const;
    // Dark text (the default) or light text over the top of the screen.
    enum class StatusBarStyle { Default, LightContent };
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style);
    StatusBar& statusBar();
    // A tap on the status bar: the front scroll view scrolls to its top. The scroll views install
    // the handler; it gets the key window.
    void statusBarTapped();
    void setScrollToTopHandler(std::function<void(Window&)> handler) { scrollToTop_ = std::move(handler); }

    bool idleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int badge) { badge_ = badge < 0 ? 0 : badge; }

    // Background and foreground, as the hosts' keys and the tours' commands send them.
    bool isInBackground() const { return background_; }
    void enterBackground();
    void enterForeground();

    // http, https and the store's scheme go to the opener program (the "opener" setting) as one
    // argument, never through a shell; anything else is refused. With a handler set, the address
    // goes to it instead and nothing is started (headless runs, tests). Returns whether the
    // address was handed on.
    bool openURL(const std::string& url);
    static bool isOpenableURL(const std::string& url);
    static constexpr const char* kStoreScheme = "itms-apps";
    void setURLHandler(std::function<bool(const std::string&)> handler) { urlHandler_ = std::move(handler); }

    // Remote notifications. Registration may be asked from any thread; the answer comes on the
    // main loop: the "device-token" setting's hex digits as the token, or a failure without one.
    void registerForRemoteNotificationTypes(unsigned types);
    unsigned enabledRemoteNotificationTypes() const { return notificationTypes_; }
    static std::optional<std::vector<uint8_t>> parseDeviceToken(const std::string& hex);
    // "<0a1b2c3d 4e5f...>": the token as the phone describes token data.
    static std::string describeDeviceToken(const std::vector<uint8_t>& token);
    // A notification arriving now: its "aps" "badge" sets the badge; in the foreground the delegate
    // hears it at once, in the background when the user opens the program from it (foreground).
    void receiveRemoteNotification(const sys::Json& payload);

    // Back to a fresh state (tests).
    void reset();

private:
    Application();
    std::vector<std::shared_ptr<Window>> windows_;
    std::weak_ptr<Window> key_;
    std::shared_ptr<ApplicationDelegate> delegate_;
    bool statusBarHidden_ = false;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    InterfaceOrientation statusBarOrientation_ = InterfaceOrientation::Portrait;
    std::shared_ptr<StatusBar> statusBar_;
    std::function<void(Window&)> scrollToTop_;
    bool idleTimerDisabled_ = false;
    int badge_ = 0;
    bool background_ = false;
    std::function<bool(const std::string&)> urlHandler_;
    unsigned notificationTypes_ = 0;
    std::optional<sys::Json> pendingNotification_;
};

}  // namespace ui
