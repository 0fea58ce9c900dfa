/*
 * Plays one tour over the app's own shell screens: a base screen with its retry cover and a toast,
 * then the sign-in form presented over it. The test starts a local demo service and points the
 * "rest-host" setting at it before the host launches the delegate. The delegate shows the failed
 * screen at once and schedules the sign-in form on the main run loop, so the script's waits have
 * to fit that delay. Afterwards the test walks from the window to the login controller and reads
 * the text of its web page.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Service.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/LoginViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/TivPrompt.h"
#include "host/HeadlessHost.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// A screen whose data did not load: the retry cover under the bar, and a toast over it.
class FailedScreen : public orv::BaseViewController {
public:
    std::string className() const override { return "FailedScreen"; }
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        customNavBar();
        navigationItem().setTitle("直播");
        addNavgationItemLeftButton([] {});
        gfx::Rect screen = ui::Screen::mainScreen().bounds();
        // The cover fills the space below the 64-point bars, so a screen 568 points high gets a
        // cover of 504.
        showCoverViewWithType(1, "", {0, 0, screen.width(), screen.height() - 64});
    }
    void viewDidAppear(bool) override {
        // Shown on appearance, after viewDidLoad has put up the cover, so the toast lies over it.
        orv::TivPrompt::sharedInstance()->showPromptWithType(0, "数据加载失败，请稍候重试", view());
    }
};

class Delegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        screen = std::make_shared<FailedScreen>();
        window->setRootViewController(orv::TivoraNavgationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        // The sign-in screen comes up a little later, as after a tap on the menu's login row.
        sys::RunLoop::main().performAfterDelay<FailedScreen>(2.5, screen, [](FailedScreen& s) {
            // Wrapped in a navigation controller of its own, which is why the test later finds a
            // stack, not the login screen, as the top presented controller.
            auto login = std::make_shared<orv::LoginViewController>();
            s.presentViewController(orv::TivoraNavgationController::initWithRootViewController(login), true);
        });
        return true;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<FailedScreen> screen;
};

TEST(ShellTour, BaseScreenWithRetryCoverAndToastThenTheSignInForm) {
    // A local of the test body, so it stays alive while the tour plays and the page is read.
    demo::Service service;
    // Holds an error text on failure and is empty on success.
    auto error = service.start();
    ASSERT_FALSE(error) << *error;
    // Has to come before play, so that the screens find the local service when they start.
    sys::Settings::shared().set("rest-host", service.restBase());

    std::string folder = test::freshFolder("tour");
    std::string tour = folder + "/shell.tour";
    // The waits straddle the 2.5-second delay in the delegate: the first shot comes about 0.6
    // seconds in, with the toast still up, and the second after about 4.1 seconds, when the
    // sign-in form has had time to slide in.
    std::ofstream(tour) << "wait 0.6\n"
                           "expect-screen FailedScreen\n"
                           "expect-text 数据加载失败，请稍候重试\n"
                           "shot base-cover-toast\n"
                           "wait 3.5\n"
                           "expect-screen LoginViewController\n"
                           "shot sign-in-form\n";
    // Kept with the build so the pictures can be looked at after the run.
    std::string out = std::string(ORV_BINARY_DIR) + "/test-artefacts/tour_shell";
    sys::Files::makeDirectories(out);
    auto delegate = std::make_shared<Delegate>();
    auto result = host::HeadlessHost::play(delegate, tour, out);
    ASSERT_TRUE(result.ok) << result.message;
    // The tour reads labels only; the form is the web view's own page.
    auto* stack = dynamic_cast<ui::NavigationController*>(delegate->window->topPresentedViewController());
    // A failed cast gives null, so this also catches a sign-in form that was never presented.
    ASSERT_TRUE(stack);
    auto* login = dynamic_cast<orv::LoginViewController*>(stack->topViewController());
    ASSERT_TRUE(login && login->loginWebView());
    EXPECT_NE(login->loginWebView()->pageText().find("微博帐号登录"), std::string::npos)
        << login->loginWebView()->pageText();
    for (const char* shot : {"base-cover-toast.png", "sign-in-form.png"}) {
        auto size = sys::Files::read(out + "/" + shot);
        ASSERT_TRUE(size) << shot;
        // A rough floor that catches empty or cut-off pictures; it says nothing about what they
        // show.
        EXPECT_GT(size->size(), 1000u) << shot;
    }
}

}  // namespace
