/*
 * Runs sign-in, statistics and push registration against a demo service over HTTP. The fixture
 * starts a service, points the settings at it and resets the application. Each test then works
 * through the application's own classes and compares two ends: the state left in shared objects
 * such as the login controller, the prompt and the user defaults, and the requests in the
 * service's log, which is read by kind. Work that finishes later is awaited by running the main
 * loop until a condition holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "support/DemoOverHttp.h"
#include "Service.h"
#include "app/service/ConnectPushServer.h"
#include "app/service/PlayerReport.h"
#include "app/service/TivoraStat.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/ModelessAlert.h"
#include "app/utility/TivPrompt.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "sys/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Touch.h"
#include "ui/WebView.h"
#include "ui/WebViewAddress.h"
#include "ui/Window.h"

namespace {

class ShellOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
        // Has to follow start(), because the settings are taken from the running service.
        demotest::pointSettingsAt(service);
        ui::Application::shared().reset();
    }
    static bool runUntil(const std::function<bool()>& pred, double seconds = 10) {
        return sys::RunLoop::main().runUntil(pred, seconds);
    }
    demo::Service service;
};

// Taps the middle of a box given in page coordinates: a box at x 20 with width 100 is hit at x 70.
// The point goes from page to view to window coordinates, since a touch stores its window
// location. The handlers are called directly on the web view, without hit testing, and the same
// touch object serves for both, its phase changed to Ended in between.
void tap(const std::shared_ptr<ui::WebView>& web, const ui::WebViewLayout::Box& box) {
    gfx::Point p = web->viewPointForPage({box.rect.origin.x + box.rect.size.width / 2,
                                          box.rect.origin.y + box.rect.size.height / 2});
    auto touch = std::make_shared<ui::Touch>();
    touch->setView(web);
    touch->setRoot(web);
    touch->setWindowLocation(web->convertPoint(p, nullptr));
    ui::Event event({touch});
    web->touchesBegan({touch}, event);
    touch->setPhase(ui::Touch::Phase::Ended);
    web->touchesEnded({touch}, event);
}

// Finds the first box, in layout order, that belongs to an input of the given type. A negative
// index marks a box without an input and must be ruled out before the cast to size_t. The result
// points at an element of the layout, so callers look up each field just before tapping it.
const ui::WebViewLayout::Box* field(const ui::WebView& web, const std::string& type) {
    for (const auto& box : web.pageLayout().boxes)
        if (box.input >= 0 && web.document().inputs[static_cast<size_t>(box.input)].type == type) return &box;
    return nullptr;
}

TEST_F(ShellOverHttp, SignInScreenFollowsTheChainToASignedInUserAndCloses) {
    auto window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Only a weak reference outlives the block below, so from there on the presentation alone
    // keeps the screen alive, and the end of the test can tell whether closing released it.
    std::weak_ptr<orv::LoginViewController> weakLogin;
    {
        auto login = std::make_shared<orv::LoginViewController>();
        weakLogin = login;
        root->presentViewController(orv::TivoraNavgationController::initWithRootViewController(login), true);
    }
    auto login = weakLogin.lock();
    ASSERT_TRUE(login);
    auto web = login->loginWebView();
    ASSERT_TRUE(web);
    ASSERT_TRUE(runUntil([&] { return web->pageText().find("微博帐号登录") != std::string::npos; }));
    EXPECT_EQ(ui::WebViewAddress::parse(web->request().url).host(), "localhost");
    // No user may be present yet, or the wait for the login info further down would succeed
    // without any sign-in.
    EXPECT_FALSE(orv::LoginViewController::sharedInstance()->getLoginInfo());

    const auto* name = field(*web, "text");
    ASSERT_TRUE(name);
    tap(web, *name);
    web->insertText("demo");
    const auto* password = field(*web, "password");
    ASSERT_TRUE(password);
    tap(web, *password);
    web->insertText("secret");
    const auto* submit = field(*web, "submit");
    ASSERT_TRUE(submit);
    tap(web, *submit);
    // The test's own strong references have to go, otherwise weakLogin could not expire after the
    // screen closes.
    web.reset();
    login.reset();

    ASSERT_TRUE(runUntil([] { return orv::LoginViewController::sharedInstance()->getLoginInfo() != nullptr; }));
    auto user = orv::LoginViewController::sharedInstance()->getLoginInfo();
    EXPECT_TRUE(user->uid() && !user->uid()->empty());
    EXPECT_TRUE(user->name() && !user->name()->empty());
    auto toast = orv::TivPrompt::sharedInstance()->modeAlert();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->textView()->text(), "登录成功");
    EXPECT_EQ(toast->superview(), window.get());
    EXPECT_TRUE(root->presentedViewController());   // still up for the toast's two seconds

    ASSERT_TRUE(runUntil([&] { return root->presentedViewController() == nullptr; }, 5));
    // Gives the loop half a second more after the dismissal, so that work still holding the screen
    // can finish before the release is checked.
    runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(weakLogin.expired()) << "the closed screen is released";
    // The check of the form submission follows its redirect to the answer, and the answer is
    // checked again as the web view's own hop: the service hears the sign-in twice.
    EXPECT_EQ(service.log()["signin"].size(), 2u);
}

TEST_F(ShellOverHttp, StatisticsReportsAndPushRegistrationReachTheService) {
    // The time goes in as seconds and is reported in milliseconds with six decimals: 0.25 becomes
    // "250.000000" in the check below.
    orv::TivoraStat::reportBootStrap(0.25f, 1, 1);
    {
        // The report object is destroyed before the loop is run, so its two requests must not need
        // it to stay alive.
        orv::PlayerReport report(std::string("livehash"), std::string(""));
        report.setIsFirstBufferSuc(true);
        report.reportStat();
        report.reportStatPlayTime();
    }
    ASSERT_TRUE(runUntil([&] { return service.log()["stat"].size() >= 3; }));
    auto stats = service.log()["stat"];
    // Collecting the paths in a set leaves the order in which the three reports arrive open.
    std::set<std::string> paths;
    for (const auto& entry : stats) paths.insert(entry["path"].get<std::string>());
    EXPECT_TRUE(paths.count("/stat/ecom_mobile/hbootstrap"));
    EXPECT_TRUE(paths.count("/stat/ecom_mobile/hbuffer"));
    EXPECT_TRUE(paths.count("/stat/ecom_mobile/hplaytm"));
    for (const auto& entry : stats) {
        if (entry["path"] != "/stat/ecom_mobile/hbootstrap") continue;
        EXPECT_EQ(entry["query"]["btime"], "250.000000");
        EXPECT_EQ(entry["query"]["ver"], "1.0.2");
        EXPECT_EQ(entry["query"]["nt"], "1");   // tests pin the network to Wi-Fi
        EXPECT_EQ(entry["query"]["imei"], "");
    }

    // The token as the application's remote-notification stand-in describes it.
    auto token = ui::Application::parseDeviceToken("0a1b2c3d4e5f6071");
    ASSERT_TRUE(token);
    orv::ConnectPushServer registrar;
    registrar.setDeviceToken(ui::Application::describeDeviceToken(*token));
    registrar.sendDeviceTokenToServer();
    // The log is read without running the loop first, so this relies on sendDeviceTokenToServer()
    // having completed its request by the time it returns.
    auto pushes = service.log()["push"];
    ASSERT_EQ(pushes.size(), 1u);
    // The expected value is the form the registrar keeps, not the text passed in, so the request
    // and the stored "token" are both held to that one form.
    EXPECT_EQ(pushes[0]["query"]["devicetoken"], *registrar.deviceToken());
    EXPECT_EQ(sys::UserDefaults::standardUserDefaults().string("token"), registrar.deviceToken());
}

}  // namespace
