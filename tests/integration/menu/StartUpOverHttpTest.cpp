// The program's start-up in-process against the demo service over loopback HTTP: the application
// delegate launched as the hosts launch it, the menu and the live screen it builds, the cache they
// leave, the start-up reports and the push registration as the service received them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Service.h"
#include "app/live/CoverView.h"
#include "app/live/MainViewController.h"
#include "app/live/PlayerView.h"
#include "app/menu/AppDelegate.h"
#include "app/menu/MXLeftSideViewController.h"
#include "app/service/ConnectPushServer.h"
#include "app/service/ChannelEntity.h"
#include "app/utility/FilePath.h"
#include "app/utility/ModelessAlert.h"
#include "app/utility/TivPrompt.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/DrawerController.h"
#include "ui/Label.h"
#include "ui/MoviePlayer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TextView.h"
#include "ui/VideoSurfaceView.h"
#include "ui/Window.h"

using namespace orv;

namespace {

constexpr const char* kCacheMiss = "数据加载失败，请稍后重试";

class StartUpOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
        auto& settings = sys::Settings::shared();
        settings.set("rest-host", service.restBase());
        settings.set("list-host", service.listBase());
        settings.set("stat-host", service.statBase());
        settings.set("push-host", service.pushBase());
        settings.set("audio", "none");
        sys::Reachability::setOverride(2);
        ui::Application::shared().reset();
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
    }
    void TearDown() override {
        ui::Application::shared().reset();
        delegate.reset();
        spin(0.2);
        sys::Settings::shared().set("launch-notification", "");
        sys::Settings::shared().set("device-token", "");
        sys::Reachability::setOverride(std::nullopt);
        ui::Screen::setMainScreen(nullptr);
    }

    // Launches a new delegate as the hosts do; toasts are watched from here on.
    void launch() {
        ui::Application::shared().reset();
        delegate = std::make_shared<AppDelegate>();
        ui::Application::shared().launch(delegate);
        watch();
    }
    // Runs the main loop until pred holds, writing down each new toast on the way.
    bool runUntil(const std::function<bool()>& pred, double seconds = 15) {
        return sys::RunLoop::main().runUntil([&] {
            watch();
            return pred();
        }, seconds);
    }
    void spin(double seconds) { runUntil([] { return false; }, seconds); }
    void watch() {
        auto alert = TivPrompt::sharedInstance()->modeAlert();
        if (!alert || !alert->superview() || alert == lastAlert_) return;
        lastAlert_ = alert;
        toasts.push_back(alert->textView()->text());
    }

    ui::DrawerController* drawer() const {
        return delegate && delegate->window() ? dynamic_cast<ui::DrawerController*>(delegate->window()->rootViewController().get())
                                              : nullptr;
    }
    MXLeftSideViewController* menu() const {
        return drawer() ? dynamic_cast<MXLeftSideViewController*>(drawer()->leftViewController()) : nullptr;
    }
    MainViewController* live() const {
        auto* stack = drawer() ? dynamic_cast<ui::NavigationController*>(drawer()->centerViewController()) : nullptr;
        return stack ? dynamic_cast<MainViewController*>(stack->topViewController()) : nullptr;
    }
    bool menuLoaded() const { return menu() && menu()->isViewLoaded(); }
    bool indicatorShown() const { return ui::ProgressHUD::HUDForView(*drawer()->centerViewController()->view()) != nullptr; }
    std::string liveChannel() const {
        return live() && live()->mChannelEntity() ? live()->mChannelEntity()->cid().value_or("") : "";
    }

    sys::Json get(const std::string& path) {
        sys::HttpRequest request;
        request.url = service.restBase() + path;
        return sys::parseJson(sys::Http::shared().perform(request).text).value_or(nullptr);
    }
    void fault(const std::string& query) { ASSERT_EQ(get("/demo/fault?" + query)["return"], "True") << query; }
    // The btypes of the start-up reports received, in order.
    std::vector<std::string> bootReports() {
        std::vector<std::string> out;
        // The log is held here: a range over a part of the temporary would outlive it.
        sys::Json log = service.log();
        for (const auto& entry : log["stat"])
            if (entry["path"] == "/stat/ecom_mobile/hbootstrap") out.push_back(entry["query"]["btype"]);
        return out;
    }
    sys::Json pushes() { return service.log()["push"]; }

    demo::Service service;
    std::shared_ptr<AppDelegate> delegate;
    std::vector<std::string> toasts;

private:
    std::shared_ptr<ModelessAlert> lastAlert_;
};

TEST_F(StartUpOverHttp, AnEmptyCacheToastsOnceThenTheNetworkFillsTheMenuAndTheLiveScreen) {
    const std::string cacheFile = FilePath::defaultPath().getChannelListPath().value_or("");
    sys::Files::remove(cacheFile);
    launch();
    ASSERT_TRUE(runUntil([&] { return menuLoaded(); }, 5));
    // The cache miss answered inside the menu's load.
    EXPECT_EQ(toasts, std::vector<std::string>{kCacheMiss});
    ASSERT_TRUE(runUntil([&] { return !menu()->DataSourceArray().empty() && !liveChannel().empty(); }));
    EXPECT_EQ(menu()->DataSourceArray().size(), 6u);
    EXPECT_EQ(liveChannel(), "1");
    EXPECT_EQ(live()->navigationItem().title(), "青岚体育一台");
    EXPECT_FALSE(indicatorShown());
    spin(0.5);
    EXPECT_EQ(toasts, std::vector<std::string>{kCacheMiss}) << "the network's answer brings no toast";
    EXPECT_TRUE(sys::Files::exists(cacheFile));
}

TEST_F(StartUpOverHttp, AWarmCacheFillsBeforeTheIndicatorAndAChannelPickedMeanwhileKeepsItsOwn) {
    // A first run leaves the cache.
    launch();
    ASSERT_TRUE(runUntil([&] { return menuLoaded() && !liveChannel().empty() && !indicatorShown(); }));
    ASSERT_TRUE(sys::Files::exists(FilePath::defaultPath().getChannelListPath().value_or("")));

    fault("path=/rest/channel/all&delay=2");
    toasts.clear();
    launch();
    ASSERT_TRUE(runUntil([&] { return menuLoaded(); }, 5));
    // Inside the menu's load: the cached list in the menu and its first channel on the live
    // screen, and the indicator up for the slow network answer.
    EXPECT_EQ(menu()->DataSourceArray().size(), 6u);
    EXPECT_EQ(liveChannel(), "1");
    EXPECT_TRUE(indicatorShown());
    EXPECT_TRUE(toasts.empty());
    auto cached = menu()->DataSourceArray();

    // The third channel, picked before the answer.
    menu()->tableViewDidSelectRowAtIndexPath(*menu()->tableView(), ui::IndexPath::forRow(2, 1));
    ASSERT_EQ(liveChannel(), "3");
    ASSERT_TRUE(runUntil([&] { return menu()->DataSourceArray() != cached; }, 10)) << "no network answer";
    EXPECT_EQ(liveChannel(), "3");
    EXPECT_EQ(menu()->currentIndex(), 2);
    EXPECT_EQ(live()->navigationItem().title(), "远山综合体育");

    // And it plays its own stream.
    ASSERT_TRUE(runUntil([&] { return live()->mCoverView()->playButton() && !live()->mCoverView()->hidden(); }, 5));
    live()->mCoverView()->playButtonClick(*live()->mCoverView()->playButton());
    auto& movie = *live()->mPlayerView()->moviePlayer();
    ASSERT_TRUE(runUntil([&] { return movie.surface().frameCount() > 0; }, 20)) << movie.lastError();
    EXPECT_NE(movie.contentURL().find("/live/3/"), std::string::npos) << movie.contentURL();
}

TEST_F(StartUpOverHttp, AFailedListOnAnEmptyCacheShowsTheRetryCoverAndTheRetryLoads) {
    sys::Files::remove(FilePath::defaultPath().getChannelListPath().value_or(""));
    fault("path=/rest/channel/all&body=html-error");
    launch();
    ASSERT_TRUE(runUntil([&] { return menuLoaded() && !indicatorShown(); }));
    // The cache miss, then the failed network read: the toast is showing still, so it is one.
    EXPECT_EQ(toasts, std::vector<std::string>{kCacheMiss});
    ASSERT_TRUE(runUntil([&] { return live()->isRequestFailed(); }, 5));
    ASSERT_TRUE(live()->coverView());
    EXPECT_FALSE(live()->coverView()->hidden());
    EXPECT_TRUE(liveChannel().empty());

    live()->repTryRequestData(nullptr);
    ASSERT_TRUE(runUntil([&] { return liveChannel() == "1"; })) << "the retry brought no channel";
    ASSERT_TRUE(runUntil([&] { return !live()->coverView() || live()->coverView()->hidden(); }, 5));
    EXPECT_EQ(menu()->DataSourceArray().size(), 6u);
}

TEST_F(StartUpOverHttp, StartUpReportsAndOneRegistrationPerToken) {
    struct Case {
        const char* name;
        const char* payload;   // launch notification; empty: a plain launch
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"plain launch", "", {"1"}},
        {"launched from a notification", R"({"aps":{"alert":"开赛了"}})", {"2"}},
    };
    for (const auto& c : cases) {
        size_t before = bootReports().size();
        sys::Settings::shared().set("launch-notification", c.payload);
        launch();
        ASSERT_TRUE(runUntil([&] { return bootReports().size() >= before + c.reports.size(); }, 10)) << c.name << service.log().dump();
        auto all = bootReports();
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), c.reports) << c.name;
    }
    sys::Settings::shared().set("launch-notification", "");

    // A return to the foreground with a badge waiting.
    size_t before = bootReports().size();
    ui::Application::shared().enterBackground();
    ui::Application::shared().setApplicationIconBadgeNumber(3);
    ui::Application::shared().enterForeground();
    ASSERT_TRUE(runUntil([&] { return bootReports().size() >= before + 2; }, 10));
    auto all = bootReports();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);

    // The token is registered once, as the phone describes it; a relaunch with it sends nothing.
    sys::Settings::shared().set("device-token", "0a1b2c3d4e5f6071");
    launch();
    ASSERT_TRUE(runUntil([&] { return pushes().size() == 1; }, 10)) << pushes().dump();
    EXPECT_EQ(pushes()[0]["path"], "/api/regist.php");
    EXPECT_EQ(pushes()[0]["query"]["devicetoken"], "<0a1b2c3d 4e5f6071>");
    ASSERT_TRUE(delegate->pushServer()->deviceToken());
    launch();
    ASSERT_TRUE(runUntil([&] { return delegate->pushServer()->deviceToken().has_value(); }, 10));
    spin(0.5);
    EXPECT_EQ(pushes().size(), 1u) << pushes().dump();
}

}  // namespace
