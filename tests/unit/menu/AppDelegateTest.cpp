/*
 * Drives the application delegate through launch, returns to the foreground, notifications and
 * token registration, and checks the start-up reports, the icon badge and the window that result.
 * The fixture swaps the statistics sender for a lambda that turns each bootstrap URL into a
 * (seconds, kind) pair, so the tests compare lists of reports instead of URLs. A launch has to
 * come first, since the later steps build on the state it leaves in the delegate. Time stands
 * still unless a test advances it, except in the token test, which installs a real clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "app/live/MainViewController.h"
#include "app/menu/AppDelegate.h"
#include "app/menu/MXLeftSideViewController.h"
#include "app/service/ConnectPushServer.h"
#include "app/service/TivoraStat.h"
#include "app/shell/TivoraNavgationController.h"
#include "sys/Json.h"
#include "ui/DrawerController.h"

namespace {

// A start-up report as (duration in seconds, btype).
using Report = std::pair<double, int>;

// The search includes the '&', so a key cannot match the tail of a longer one. The offset skips
// the key plus '&' and '=': for "&btype=2" it is 5 + 2 = 7 characters, landing on the "2", and
// atof stops at the next '&'. A missing field gives -999, which no expected report contains.
double field(const std::string& url, const std::string& key) {
    auto at = url.find("&" + key + "=");
    return at == std::string::npos ? -999 : std::atof(url.c_str() + at + key.size() + 2);
}

// Durations go out in milliseconds; "no duration" (-1 s) as -1 itself.
double reportedSeconds(double btime) { return btime == -1 ? -1 : btime / 1000; }

class AppDelegateTest : public menu::SilentHostsTest {
protected:
    void SetUp() override {
        SilentHostsTest::SetUp();
        sys::Settings::shared().set("stat-host", "http://stat.test/stat");
        orv::TivoraStat::setSender([this](const std::string& url) {
            // Other statistics go through the same sender; counting them would break the exact
            // comparisons of the list.
            if (url.find("/hbootstrap?") != std::string::npos)
                reports.push_back({reportedSeconds(field(url, "btime")), int(field(url, "btype"))});
        });
    }
    void TearDown() override {
        // The lambda holds this fixture's pointer, so it has to go before the fixture does.
        orv::TivoraStat::setSender(nullptr);
        // A payload left here would turn the next test's launch into one of kind 2.
        sys::Settings::shared().set("launch-notification", "");
        ui::Application::shared().reset();   // its windows go before the process's statics
        SilentHostsTest::TearDown();
    }
    ui::Application& app() { return ui::Application::shared(); }
    void launch() {
        app().launch(delegate);
        sys::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<orv::AppDelegate> delegate = std::make_shared<orv::AppDelegate>();
    std::vector<Report> reports;
};

TEST_F(AppDelegateTest, LaunchReportsOnceWithItsKind) {
    launch();
    // The clock does not move during the launch, so the duration is exactly 0 and can be compared
    // for equality.
    EXPECT_EQ(reports, (std::vector<Report>{{0, 1}}));
    EXPECT_FALSE(delegate->reportFromPush());
    EXPECT_FALSE(delegate->startfrombackground());
}

TEST_F(AppDelegateTest, LaunchFromANotificationReportsKindTwo) {
    // Must be stored before launch(), which is when the delegate decides the kind.
    sys::Settings::shared().set("launch-notification", R"({"aps":{"alert":"Kick-off"}})");
    launch();
    EXPECT_EQ(reports, (std::vector<Report>{{0, 2}}));
    EXPECT_TRUE(delegate->reportFromPush());
}

TEST_F(AppDelegateTest, ReturnsAndNotificationsReportWithinTenSeconds) {
    // Each step at a time after the last: 'f' a return to the foreground, 'n' a notification.
    struct Step {
        char what;
        double after;
    };
    struct Case {
        const char* name;
        int badge;
        std::vector<Step> steps;
        std::vector<Report> reports;
    };
    // The ten seconds count from the latest return. In "two returns" the notification comes 12 s
    // after the first return but 4 s after the second, so it reports {4, 2}. In "second
    // notification" the one at +4 s is still within the window, yet adds nothing because the first
    // has used it up.
    const Case cases[] = {
        {"badge waiting", 3, {{'f', 0}}, {{-1, 1}, {-1, 3}}},
        {"notification at +3 s", 0, {{'f', 0}, {'n', 3}}, {{-1, 1}, {3, 2}}},
        {"notification at +12 s", 0, {{'f', 0}, {'n', 12}}, {{-1, 1}}},
        {"second notification", 0, {{'f', 0}, {'n', 3}, {'n', 1}}, {{-1, 1}, {3, 2}}},
        {"no return", 0, {{'n', 3}}, {}},
        {"two returns", 0, {{'f', 0}, {'f', 8}, {'n', 4}}, {{-1, 1}, {-1, 1}, {4, 2}}},
    };
    // One delegate serves all the cases, so state left by one would reach the next without the
    // pause below.
    launch();
    for (const auto& c : cases) {
        advance(30);   // every earlier window is over
        reports.clear();
        app().setApplicationIconBadgeNumber(c.badge);
        for (const auto& step : c.steps) {
            advance(step.after);
            if (step.what == 'f') delegate->applicationWillEnterForeground(app());
            else delegate->applicationDidReceiveRemoteNotification(app(), sys::Json::object());
        }
        EXPECT_EQ(reports, c.reports) << c.name;
        EXPECT_EQ(app().applicationIconBadgeNumber(), 0) << c.name;
    }
}

TEST_F(AppDelegateTest, ATokenWithAWaitingBadgeReportsTheLaunchDuration) {
    // Real time, so that the launch takes some.
    sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    sys::Settings::shared().set("push-host", "http://127.0.0.1:1/api");
    launch();
    // With a duration of 0 the comparison below would prove nothing about where the reported value
    // comes from.
    ASSERT_GT(delegate->startDuration(), 0);
    for (int badge : {2, 0}) {
        reports.clear();
        app().setApplicationIconBadgeNumber(badge);
        delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(app(), {0x0a, 0x1b, 0x2c, 0x3d});
        ASSERT_TRUE(delegate->pushServer()->deviceToken());
        // Bytes become lower-case hex in angle brackets, and 0x0a keeps its leading zero.
        EXPECT_EQ(*delegate->pushServer()->deviceToken(), "<0a1b2c3d>");
        if (badge) {
            ASSERT_EQ(reports.size(), 1u);
            // The duration travels in milliseconds and is divided back, so it is compared within
            // one millisecond.
            EXPECT_NEAR(reports[0].first, delegate->startDuration(), 0.001);
            EXPECT_EQ(reports[0].second, 3);
        } else {
            EXPECT_TRUE(reports.empty());
        }
        EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    }
    sys::Settings::shared().set("push-host", "");
}

TEST_F(AppDelegateTest, TheWindowHoldsTheDrawerWithTheLiveScreenAndTheMenu) {
    launch();
    ASSERT_TRUE(delegate->window());
    auto* drawer = dynamic_cast<ui::DrawerController*>(delegate->window()->rootViewController().get());
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->leftSize(), 80.0);
    auto* centre = dynamic_cast<orv::TivoraNavgationController*>(drawer->centerViewController());
    ASSERT_NE(centre, nullptr);
    auto* live = dynamic_cast<orv::MainViewController*>(centre->topViewController());
    ASSERT_NE(live, nullptr);
    EXPECT_FALSE(live->mChannelEntity());
    auto* menu = dynamic_cast<orv::MXLeftSideViewController*>(drawer->leftViewController());
    ASSERT_NE(menu, nullptr);
    // The menu's view waits for the delay after the first display; moving the clock by exactly
    // that delay is enough to load it.
    EXPECT_FALSE(menu->isViewLoaded());
    advance(ui::DrawerController::leftLoadDelay);
    EXPECT_TRUE(menu->isViewLoaded());
}

}  // namespace
