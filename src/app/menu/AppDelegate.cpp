/*
 * Times the launch and each return to the foreground against beginningTime_, and sends the results
 * through TivoraStat::reportBootStrap. A return raises startfrombackground_, and a notification
 * that follows within kForegroundWindow is credited with it. Either the timer or that first
 * notification lowers the flag again. A waiting badge is set to zero by whichever handler sees it
 * first, the foreground return or the token's arrival, so the other finds nothing to report.
 */
#include "app/menu/AppDelegate.h"

#include <thread>

#include "app/live/MainViewController.h"
#include "app/menu/MXLeftSideViewController.h"
#include "app/service/ConnectPushServer.h"
#include "app/service/TivoraStat.h"
#include "app/shell/TivoraNavgationController.h"
#include "sys/RunLoop.h"
#include "sys/Timer.h"
#include "ui/Application.h"
#include "ui/DrawerController.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace orv {

namespace {

constexpr int kReportOk = 1;
constexpr int kLaunchOrForeground = 1;
constexpr int kFromNotification = 2;
constexpr int kBadgeWaiting = 3;
// Sent in place of a duration by the reports on a foreground return, where nothing has been timed.
constexpr float kNoDuration = -1.0f;

double now() { return sys::RunLoop::main().now(); }

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    if (startFlagTimer_) startFlagTimer_->invalidate();
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions& options) {
    app.setStatusBarHidden(false);
    window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    // Read before the screens are built, so startDuration_ covers building them: from 100.0 to
    // 100.4 gives 0.4.
    beginningTime_ = now();

    auto centre = TivoraNavgationController::initWithRootViewController(MainViewController::init());
    auto menu = MXLeftSideViewController::init();
    auto drawer = std::make_shared<ui::DrawerController>(centre, menu);
    drawer->setLeftSize(kLeftSize);
    window_->setRootViewController(drawer);
    window_->makeKeyAndVisible();

    // The registration only asks; the token comes back on the main loop.
    std::thread([] { ui::Application::shared().registerForRemoteNotificationTypes(kNotificationTypes); }).detach();
    pushServer_ = std::make_shared<ConnectPushServer>();
    if (options.remoteNotification) reportFromPush_ = true;
    startDuration_ = float(now() - beginningTime_);
    TivoraStat::reportBootStrap(startDuration_, kReportOk, reportFromPush_ ? kFromNotification : kLaunchOrForeground);
    startfrombackground_ = false;
    return true;
}

void AppDelegate::applicationWillEnterForeground(ui::Application& app) {
    startfrombackground_ = true;
    // A second return within the window starts a window of its own; the first one's reset must not
    // cut it short.
    if (startFlagTimer_) startFlagTimer_->invalidate();
    startFlagTimer_ = sys::RunLoop::main().performAfterDelay<AppDelegate>(kForegroundWindow, shared_from_this(),
                                                                          [](AppDelegate& self) { self.changeStartFlag(); });
    // From here elapsed time counts from the return; startDuration_ keeps the launch's value.
    beginningTime_ = now();
    TivoraStat::reportBootStrap(kNoDuration, kReportOk, kLaunchOrForeground);
    if (app.applicationIconBadgeNumber() >= 1) {
        TivoraStat::reportBootStrap(kNoDuration, kReportOk, kBadgeWaiting);
        app.setApplicationIconBadgeNumber(0);
    }
}

void AppDelegate::applicationDidReceiveRemoteNotification(ui::Application&, const sys::Json&) {
    if (!startfrombackground_) return;
    float elapsed = float(now() - beginningTime_);
    // A return at 50.0 and a notification at 53.5 report 3.5; at 60.0 or later nothing is
    // reported.
    if (elapsed < kForegroundWindow) TivoraStat::reportBootStrap(elapsed, kReportOk, kFromNotification);
    startfrombackground_ = false;
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& app,
                                                                              const std::vector<uint8_t>& token) {
    // A token that comes before launch has made the server still gets one.
    if (!pushServer_) pushServer_ = std::make_shared<ConnectPushServer>();
    pushServer_->setDeviceToken(ui::Application::describeDeviceToken(token));
    pushServer_->sendDeviceTokenToServer();
    if (app.applicationIconBadgeNumber() >= 1) {
        // Without a measured launch the badge is cleared but not reported.
        if (startDuration_ > 0) TivoraStat::reportBootStrap(startDuration_, kReportOk, kBadgeWaiting);
        app.setApplicationIconBadgeNumber(0);
    }
}

}  // namespace orv
