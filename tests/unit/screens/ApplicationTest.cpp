/*
 * Drives the shared ui::Application and checks URL opening, the launch, notification and device
 * token callbacks, and status bar taps; one more test checks how a navigation bar places its
 * items. Application and Settings are shared by the whole process, so a value left behind by one
 * test is seen by the next; this is why tests and TearDown put settings back. Delegate turns
 * callbacks into strings in a log, so a single comparison covers both their order and their
 * content. Work that finishes later, such as a started opener or a token answer, is reached by
 * running the main loop by hand.
 */
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ScreenFixture.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/NotificationCenter.h"
#include "sys/Settings.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"

namespace screens {
namespace {

using ui::Application;

// Each address must fail both the check and the opening itself. The list holds foreign schemes, a
// scheme that merely begins like an allowed one (itms-appsx), leading dashes that a command line
// program could read as options, allowed schemes with nothing behind them, and control characters
// inside an otherwise good address.
TEST(OpenURL, RefusesEverySchemeButWebAndStore) {
    const char* refused[] = {"ftp://example.com/", "javascript:alert(1)", "file:///etc/passwd", "mailto:a@b.c",
                             "itms-appsx://store.invalid/a", "-http://example.com/", "--help", "", "http:", "http://",
                             "//example.com", "itms-apps:", "http://example.com/\nrm -rf ~",
                             "itms-apps://store.invalid/\x7f", "https://example.com/\ta"};
    auto& app = Application::shared();
    // Should a refusal fail to hold, this opener records the attempt instead of starting a browser.
    std::vector<std::string> handed;
    // The handler holds a reference to the local vector, so it must not be called after this test
    // returns.
    app.setURLHandler([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    for (const char* url : refused) {
        EXPECT_FALSE(Application::isOpenableURL(url)) << url;
        EXPECT_FALSE(app.openURL(url)) << url;
    }
    EXPECT_TRUE(handed.empty());
    const char* passed[] = {"http://example.com/", "HTTPS://example.com/a?b=c",
                            "itms-apps://store.invalid/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=1"};
    for (const char* url : passed) {
        EXPECT_TRUE(Application::isOpenableURL(url)) << url;
        EXPECT_TRUE(app.openURL(url)) << url;
    }
    // The recorder was empty before this loop, so equality means one call per address, in order
    // and unaltered: HTTPS in capitals is accepted and handed over as written.
    EXPECT_EQ(handed, std::vector<std::string>(std::begin(passed), std::end(passed)));
    app.reset();
}

// A real script stands in for the opener and writes down its argument count and first argument. An
// address split at its space would change the count, and a shell reading it would expand $(id) and
// change the text.
TEST(OpenURL, HandsTheAddressToTheOpenerSettingAsOneArgument) {
    std::string folder = test::freshFolder("opener");
    std::string script = folder + "/opener.sh";
    std::string out = folder + "/args.txt";
    {
        // The inner scope closes the stream before the script is run; while it is open, the script
        // may be incomplete on disk or the system may refuse to execute it.
        std::ofstream f(script);
        // The script writes to a .tmp file and renames it, because the wait below looks only for
        // the existence of args.txt and must not find it half written.
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << ".tmp' && mv '" << out << ".tmp' '" << out
          << "'\n";
    }
    chmod(script.c_str(), 0700);
    auto& app = Application::shared();
    app.reset();
    sys::Settings::shared().set("opener", script);
    const std::string url = "https://example.com/a b;touch pwned$(id)";
    ASSERT_TRUE(app.openURL(url));
    // openURL returns without waiting for the script to finish, so its output has to be awaited.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return sys::Files::exists(out); }, 10));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(sys::Files::exists(folder + "/pwned"));
    // An opener that cannot start is a quiet failure.
    sys::Settings::shared().set("opener", folder + "/does-not-exist");
    EXPECT_FALSE(app.openURL(url));
    sys::Settings::shared().set("opener", "xdg-open");
}

// Records what the application tells its delegate.
class Delegate : public ui::ApplicationDelegate {
public:
    Log log;
    std::optional<sys::Json> launchPayload;
    bool applicationDidFinishLaunchingWithOptions(Application&, const ui::LaunchOptions& options) override {
        // Assigned on every launch, even when there is no payload, so a delegate used for several
        // launches shows the latest one only.
        launchPayload = options.remoteNotification;
        log.push_back("launch");
        return true;
    }
    void applicationWillResignActive(Application&) override { log.push_back("resign"); }
    void applicationDidEnterBackground(Application&) override { log.push_back("background"); }
    void applicationWillEnterForeground(Application&) override { log.push_back("foreground"); }
    void applicationDidBecomeActive(Application&) override { log.push_back("active"); }
    void applicationDidReceiveRemoteNotification(Application&, const sys::Json& payload) override {
        log.push_back("notification " + payload.dump());
    }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&,
                                                                     const std::vector<uint8_t>& token) override {
        log.push_back("token " + Application::describeDeviceToken(token));
    }
    void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, const std::string&) override {
        log.push_back("no token");
    }
};

class ApplicationTest : public ScreenTest {
protected:
    void TearDown() override {
        // An empty value counts as no setting for both keys, as the cases below show, so the next
        // test starts without a payload or token.
        for (const char* key : {"launch-notification", "device-token"}) sys::Settings::shared().set(key, "");
        ScreenTest::TearDown();
    }
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(ApplicationTest, LaunchPayloadComesFromTheSettingAndBadPayloadsAreDropped) {
    struct Case {
        const char* setting;
        std::optional<sys::Json> payload;
    };
    // The good payload comes before the bad ones and the delegate is reused, so a bad payload that
    // left the former one in place would be noticed. "[1,2]" is valid JSON but not an object.
    const Case cases[] = {{"", std::nullopt},
                          {R"({"aps":{"alert":"goal"}})", sys::Json::parse(R"({"aps":{"alert":"goal"}})")},
                          {"{not json", std::nullopt},
                          {"[1,2]", std::nullopt}};
    for (const auto& c : cases) {
        sys::Settings::shared().set("launch-notification", c.setting);
        Application::shared().launch(delegate);
        EXPECT_EQ(delegate->launchPayload, c.payload) << c.setting;
    }
}

TEST_F(ApplicationTest, NotificationInTheBackgroundArrivesWhenTheUserComesBack) {
    auto& app = Application::shared();
    app.launch(delegate);
    delegate->log.clear();
    app.receiveRemoteNotification(sys::Json::parse(R"({"aps":{"badge":3}})"));
    EXPECT_EQ(delegate->log, (Log{R"(notification {"aps":{"badge":3}})"})) << "in the foreground: at once";
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);

    delegate->log.clear();
    // In the background the badge changes at once while the delegate hears nothing yet. The
    // payload is held until the return and delivered between "foreground" and "active"; the second
    // enterForeground adds no entry.
    app.enterBackground();
    app.receiveRemoteNotification(sys::Json::parse(R"({"aps":{"badge":1}})"));
    EXPECT_EQ(app.applicationIconBadgeNumber(), 1);
    app.enterForeground();
    app.enterForeground();
    EXPECT_EQ(delegate->log, (Log{"resign", "background", "foreground", R"(notification {"aps":{"badge":1}})",
                                  "active"}));
}

TEST_F(ApplicationTest, DeviceTokenComesFromTheSettingOnTheMainLoop) {
    struct Case {
        const char* setting;
        const char* expected;
    };
    // Brackets, spaces and capitals in the setting make no difference. The token is printed in
    // groups of four bytes, so nine bytes leave 82 alone at the end. An odd number of digits or a
    // character that is not hexadecimal gives the failure callback.
    const Case cases[] = {{"0a1b2c3d4e5f6071", "token <0a1b2c3d 4e5f6071>"},
                          {"<0A1B2C3D 4E5F6071 82>", "token <0a1b2c3d 4e5f6071 82>"},
                          {"", "no token"},
                          {"abc", "no token"},
                          {"zz", "no token"}};
    auto& app = Application::shared();
    app.launch(delegate);
    for (const auto& c : cases) {
        delegate->log.clear();
        sys::Settings::shared().set("device-token", c.setting);
        app.registerForRemoteNotificationTypes(7);
        EXPECT_TRUE(delegate->log.empty()) << "the answer comes later, on the main loop";
        sys::RunLoop::main().runUntilIdle();
        EXPECT_EQ(delegate->log, (Log{c.expected})) << c.setting;
    }
}

TEST_F(ApplicationTest, StatusBarTapReachesTheScrollToTopHook) {
    auto& app = Application::shared();
    window->makeKeyAndVisible();
    int taps = 0;
    app.setScrollToTopHandler([&](ui::Window& w) {
        EXPECT_EQ(&w, window.get());
        ++taps;
    });
    app.statusBarTapped();
    app.setStatusBarHidden(true);
    app.statusBarTapped();
    EXPECT_EQ(taps, 1) << "a hidden bar takes no taps";
}

TEST(NavigationBarLayout, NegativeSpacerPullsTheItemTowardsTheEdge) {
    struct Case {
        std::vector<double> spacers;   // fixed spaces before the button
        double leftX;
    };
    // The expected x is 16 plus the sum of the spacers: -12 gives 4, and -12 with 6 gives 10. The
    // right side mirrors it, so at 10 the button 60 wide starts at 320 - 10 - 60 = 250.
    const Case cases[] = {{{}, 16}, {{-12}, 4}, {{-12, 6}, 10}};
    for (const auto& c : cases) {
        auto bar = std::make_shared<ui::NavigationBar>();
        bar->setFrame({0, 20, 320, 44});
        ui::NavigationItem item;
        ui::NavigationItem::Items left, right;
        for (double w : c.spacers) {
            left.push_back(ui::BarButtonItem::fixedSpace(w));
            right.push_back(ui::BarButtonItem::fixedSpace(w));
        }
        auto leftButton = std::make_shared<ui::View>(gfx::Rect{0, 0, 50, 40});
        auto rightButton = std::make_shared<ui::View>(gfx::Rect{0, 0, 60, 27});
        left.push_back(ui::BarButtonItem::withCustomView(leftButton));
        right.push_back(ui::BarButtonItem::withCustomView(rightButton));
        item.setLeftBarButtonItems(left);
        item.setRightBarButtonItems(right);
        item.setTitle("TivoraOrvaline");
        bar->showItem(&item, std::nullopt, {});
        bar->layoutIfNeeded();
        // Items are centred in the bar's height of 44: (44 - 40) / 2 = 2 and, for the right one,
        // (44 - 27) / 2 = 8.5.
        EXPECT_EQ(leftButton->frame(), (gfx::Rect{c.leftX, 2, 50, 40}));
        EXPECT_EQ(rightButton->frame(), (gfx::Rect{320 - c.leftX - 60, 8.5, 60, 27}));
        gfx::Rect title = bar->titleLabel()->frame();
        EXPECT_GE(title.x(), c.leftX + 50);
        EXPECT_LE(title.maxX(), 320 - c.leftX - 60);
        // The title is centred on the bar, not on the gap between the buttons. Without spacers the
        // gap runs from 66 to 244 with its middle at 155, yet the title must stay within 1 of 160.
        EXPECT_NEAR(title.midX(), 160, 1);
        // The bar was given a plain pointer to item, which is declared later and so destroyed
        // first; the bar has to let go of it here.
        bar->showItem(nullptr, std::nullopt, {});
    }
}

}  // namespace
}  // namespace screens
