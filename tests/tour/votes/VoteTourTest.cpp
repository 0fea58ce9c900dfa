// The vote strip, the vote pop-up and the expansion of the comment area as the user meets them,
// against the demo service, with the screenshots kept as test artefacts.
#include <gtest/gtest.h>

#include <memory>

#include "Service.h"
#include "app/live/UILayerTableView.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "host/HeadlessHost.h"
#include "sys/Files.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"
#include "unit/votes/VoteFixture.h"

namespace {

// A live screen of channel 1 with only its strip, handle, comment list and input bar.
class VoteStandInScreen : public orv::BaseViewController {
public:
    std::string className() const override { return "VoteStandInScreen"; }
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        customNavBar();
        navigationItem().setTitle("青岚体育台");
        view()->setBackgroundColor(gfx::Color::rgb(36, 36, 36));
        // Built here and not in a constructor because the host needs the loaded view. Until then
        // the pointer is null.
        host = std::make_unique<votes::Host>(view());
        host->strip->loadDataAndChannel(2, std::string("1"));
    }
    ~VoteStandInScreen() override = default;
    std::unique_ptr<votes::Host> host;
};

class Delegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        screen = std::make_shared<VoteStandInScreen>();
        window->setRootViewController(orv::TivoraNavgationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window;
    // Kept so that the test can look at the state of the screen once the tour has ended.
    std::shared_ptr<VoteStandInScreen> screen;
};

TEST(VoteTour, StripPopUpResultsLongPopUpAndTheExpandedComments) {
    demo::Service service;
    auto error = service.start();
    ASSERT_FALSE(error) << *error;
    sys::Settings::shared().set("rest-host", service.restBase());
    // Signing in comes after the service address is stored and before the tour, so the script
    // starts with a user already present.
    votes::signInAsDemoUser();

    std::string out = std::string(ORV_BINARY_DIR) + "/test-artefacts/tour_votes";
    sys::Files::makeDirectories(out);
    auto delegate = std::make_shared<Delegate>();
    auto result = host::HeadlessHost::play(delegate, std::string(ORV_SOURCE_DIR) + "/tests/tour/tours/votes.tour", out);
    ASSERT_TRUE(result.ok) << result.message;

    // The screen exists only after the launch and its host only after the view has loaded, so both
    // are reached only once the tour is known to have succeeded.
    auto& h = *delegate->screen->host;
    // The tour ends with the comments expanded: the tool bar is showing, the strip is hidden and
    // the layer table has been taken out of its parent view.
    EXPECT_FALSE(h.toolBar->hidden());
    EXPECT_TRUE(h.strip->hidden());
    EXPECT_FALSE(h.glue->mUILayerTableView()->superview());
    for (const char* shot : {"vote-strip", "vote-popup", "vote-result", "vote-popup-long", "comments-expanded"})
        EXPECT_TRUE(sys::Files::exists(out + "/" + shot + ".png")) << shot;
    // The strip's timer is ended explicitly while the delegate still holds the screen, so it does
    // not run on past the checks.
    h.strip->destroyTimer();
}

}  // namespace
