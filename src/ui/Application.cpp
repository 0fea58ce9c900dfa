/*
 * Holds the program's shared state and turns changes to it into delegate calls and
 * notification-center posts. State is stored before it is announced, so a callback that reads the
 * object back sees the new value. The status bar view is built on demand from the remembered
 * orientation and hidden flag. A remote notification arriving in the background is parked until
 * the return to the foreground, which delivers it between the two foreground callbacks. Addresses
 * pass a scheme check before a handler or an external program gets them.
 */
#include "ui/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

#include "sys/NotificationCenter.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/StatusBar.h"
#include "ui/Window.h"

extern char** environ;

namespace ui {

Application& Application::shared() {
    static Application app;
    return app;
}

Application::Application() = default;

void Application::reset() {
    // Fields are assigned directly, so nothing is posted and no delegate is called. The next
    // statusBar() call builds a new bar from the defaults set here.
    windows_.clear();
    key_.reset();
    delegate_.reset();
    statusBarHidden_ = false;
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarOrientation_ = InterfaceOrientation::Portrait;
    statusBar_.reset();
    scrollToTop_ = {};
    idleTimerDisabled_ = false;
    badge_ = 0;
    background_ = false;
    urlHandler_ = {};
    notificationTypes_ = 0;
    pendingNotification_.reset();
}

// ---- windows

Window* Application::keyWindow() const { return key_.lock().get(); }

void Application::makeKeyWindow(const std::shared_ptr<Window>& window) {
    if (!window) return;
    // A window already listed keeps its place; only key_ moves. That keeps windows_ free of
    // duplicates and in first-shown order.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
    key_ = window;
}

void Application::removeWindow(const Window* window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](auto& w) { return w.get() == window; }),
                   windows_.end());
}

void Application::launch(std::shared_ptr<ApplicationDelegate> delegate) {
    // Stored before the callbacks run, so code they reach through delegate() finds it.
    delegate_ = std::move(delegate);
    LaunchOptions options;
    std::string payload = sys::Settings::shared().get("launch-notification");
    // An empty setting means an ordinary launch. A malformed payload costs only a message on
    // stderr, and the delegate then gets default options.
    if (!payload.empty()) {
        auto json = sys::parseJson(payload);
        if (json && json->is_object()) {
            options.remoteNotification = *json;
        } else {
            std::fprintf(stderr, "orvaline: launch-notification is not a JSON object; launching without it\n");
        }
    }
    if (delegate_) delegate_->applicationDidFinishLaunchingWithOptions(*this, options);
    // Tested again because the launch callback may have replaced or cleared the delegate.
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

// ---- status bar

StatusBar& Application::statusBar() {
    if (!statusBar_) {
        statusBar_ = std::make_shared<StatusBar>();
        statusBar_->layoutForOrientation(statusBarOrientation_);
        statusBar_->setHidden(statusBarHidden_);
    }
    return *statusBar_;
}

void Application::setStatusBarHidden(bool hidden, bool animated) {
    (void)animated;
    statusBarHidden_ = hidden;
    statusBar().setHidden(hidden);
}

void Application::setStatusBarOrientation(InterfaceOrientation orientation, bool animated) {
    (void)animated;
    // Setting the same orientation again neither lays out the bar nor posts, so observers hear
    // real changes only.
    if (orientation == statusBarOrientation_) return;
    statusBarOrientation_ = orientation;
    statusBar().layoutForOrientation(orientation);
    sys::NotificationCenter::defaultCenter().post(statusBarOrientationNotification, this);
}

void Application::setStatusBarStyle(StatusBarStyle style) {
    statusBarStyle_ = style;
    statusBar().setNeedsDisplay();
}

gfx::Rect Application::statusBarFrame() const {
    if (statusBarHidden_) return {};
    // A const method cannot build the bar, so without one the static screen bounds are used. On a
    // 320 by 480 screen, LandscapeRight gives {300, 0, 20, 480} and PortraitUpsideDown gives {0,
    // 460, 320, 20}.
    gfx::Rect screen = statusBar_ ? statusBar_->screenBounds() : StatusBar::currentScreenBounds();
    switch (statusBarOrientation_) {
        case InterfaceOrientation::LandscapeRight:
            return {screen.width() - statusBarHeight, 0, statusBarHeight, screen.height()};
        case InterfaceOrientation::LandscapeLeft: return {0, 0, statusBarHeight, screen.height()};
        case InterfaceOrientation::PortraitUpsideDown:
            return {0, screen.height() - statusBarHeight, screen.width(), statusBarHeight};
        case InterfaceOrientation::Portrait: break;
    }
    return {0, 0, screen.width(), statusBarHeight};
}

void Application::statusBarTapped() {
    if (statusBarHidden_) return;
    if (auto* window = keyWindow(); window && scrollToTop_) scrollToTop_(*window);
}

// ---- background

void Application::enterBackground() {
    if (background_) return;
    // Runs while isInBackground() is still false; the flag flips before the next callback.
    if (delegate_) delegate_->applicationWillResignActive(*this);
    background_ = true;
    if (delegate_) delegate_->applicationDidEnterBackground(*this);
    sys::NotificationCenter::defaultCenter().post(didEnterBackgroundNotification, this);
}

void Application::enterForeground() {
    if (!background_) return;
    // Cleared first, so a notification received during the callbacks below is delivered at once
    // instead of parked.
    background_ = false;
    if (delegate_) delegate_->applicationWillEnterForeground(*this);
    sys::NotificationCenter::defaultCenter().post(willEnterForegroundNotification, this);
    // The user came back by tapping the notification that arrived meanwhile.
    if (pendingNotification_) {
        // Moving the value out leaves the optional engaged, hence the reset. Emptying it before
        // the call keeps the delegate from getting the same payload twice.
        sys::Json payload = std::move(*pendingNotification_);
        pendingNotification_.reset();
        if (delegate_) delegate_->applicationDidReceiveRemoteNotification(*this, payload);
    }
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
    sys::NotificationCenter::defaultCenter().post(didBecomeActiveNotification, this);
}

// ---- opening addresses

bool Application::isOpenableURL(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    // The store's scheme opens the store's own page; nothing else that an answer may carry
    // (file:, javascript:, an application's private scheme) is handed on.
    if (scheme != "http" && scheme != "https" && scheme != kStoreScheme) return false;
    if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3) return false;
    // Control characters have no place in an address and could confuse the opener's parsing.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool Application::openURL(const std::string& url) {
    if (!isOpenableURL(url)) return false;
    // Reached only by addresses that passed the check; the handler's answer becomes the result.
    if (urlHandler_) return urlHandler_(url);
    std::string program = sys::Settings::shared().get("opener");
    if (program.empty()) return false;
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The opener returns at once or hands the address on; reap it so it does not linger.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // True means the opener was started, not that it showed the address.
    return true;
}

// ---- remote notifications

std::optional<std::vector<uint8_t>> Application::parseDeviceToken(const std::string& hex) {
    std::vector<uint8_t> bytes;
    // The pending first digit of a pair, or -1 between pairs. For "1b", 1 waits here, then b gives
    // 98 - 97 + 10 = 11 and the byte is 1 * 16 + 11 = 27.
    int high = -1;
    for (unsigned char c : hex) {
        if (c == ' ' || c == '<' || c == '>') continue;
        if (!std::isxdigit(c)) return std::nullopt;
        int v = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(uint8_t(high * 16 + v));
            high = -1;
        }
    }
    // A leftover digit means an odd count, so "abc" is refused, as is text without digits.
    if (high >= 0 || bytes.empty()) return std::nullopt;
    return bytes;
}

std::string Application::describeDeviceToken(const std::vector<uint8_t>& token) {
    std::string out = "<";
    // Two hex digits and the terminating null.
    char buf[3];
    for (size_t i = 0; i < token.size(); ++i) {
        // A space goes before every fourth byte except the first, so five bytes read "<0a1b2c3d
        // 4e>", which parseDeviceToken accepts back.
        if (i > 0 && i % 4 == 0) out += ' ';
        std::snprintf(buf, sizeof buf, "%02x", token[i]);
        out += buf;
    }
    return out + ">";
}

void Application::registerForRemoteNotificationTypes(unsigned types) {
    // The setting and the delegate are read when the loop runs this, so a delegate installed in
    // the meantime gets the answer.
    sys::RunLoop::main().post([this, types] {
        notificationTypes_ = types;
        auto token = parseDeviceToken(sys::Settings::shared().get("device-token"));
        if (!delegate_) return;
        if (token) {
            delegate_->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*this, *token);
        } else {
            delegate_->applicationDidFailToRegisterForRemoteNotificationsWithError(
                *this, "no device token: the push service is not reachable");
        }
    });
}

void Application::receiveRemoteNotification(const sys::Json& payload) {
    if (payload.is_object() && payload.contains("aps") && payload["aps"].is_object()) {
        const auto& badge = payload["aps"]["badge"];
        // Applied in the background too. A badge sent as a string is ignored, and the setter
        // raises negatives to 0.
        if (badge.is_number_integer()) setApplicationIconBadgeNumber(badge.get<int>());
    }
    if (background_) {
        // There is one slot: a later arrival replaces the earlier one, and only the last reaches
        // the delegate.
        pendingNotification_ = payload;
        return;
    }
    if (delegate_) delegate_->applicationDidReceiveRemoteNotification(*this, payload);
}

}  // namespace ui
