/*
 * Plays a tour file through the headless host against a demo service, then checks the pictures it
 * leaves and what the service logged. The service starts first because its address goes into the
 * settings, and the network override and login are set before the screen is built. The delegate
 * outlives the play, so the screen can still be asked for its final state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Service.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "host/HeadlessHost.h"
#include "support/CommentsStandIn.h"
#include "sys/Files.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// Channel 1's comment area on the stand-in screen, under a navigation bar as the live screen is.
class Delegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        // With true the screen starts in its normal state, strip shown and input bar hidden; with
        // false it would make no strip, and strip() would be null in the test's last checks.
        screen = std::make_shared<standin::CommentsScreen>("1", true);
        window->setRootViewController(orv::TivoraNavgationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<standin::CommentsScreen> screen;
};

TEST(CommentsTour, VotesThenTheExpandedListRaisedInputLimitToastAndAPost) {
    demo::Service service;
    auto error = service.start();
    ASSERT_FALSE(error) << *error;
    sys::Settings::shared().set("rest-host", service.restBase());
    sys::Reachability::setOverride(2);
    orv::LoginEntity user;
    // sendTextAction copies the logged-in user's uid onto the row it inserts and into the request
    // it sends.
    user.setUid("10001");
    user.setName("演示观众");
    orv::LoginViewController::sharedInstance()->saveLoginInfo(user);

    std::string tour = std::string(ORV_SOURCE_DIR) + "/tests/tour/tours/comments-votes.tour";
    // Kept with the build so the pictures can be looked at after the run.
    std::string out = std::string(ORV_BINARY_DIR) + "/test-artefacts/tour_comments";
    sys::Files::makeDirectories(out);
    auto delegate = std::make_shared<Delegate>();
    auto result = host::HeadlessHost::play(delegate, tour, out);
    ASSERT_TRUE(result.ok) << result.message;
    for (const char* shot : {"vote-strip.png", "vote-popup.png", "vote-result.png", "vote-popup-long.png", "comment-list.png",
                             "input-raised.png", "limit-toast.png", "comment-posted.png"}) {
        auto png = sys::Files::read(out + "/" + shot);
        ASSERT_TRUE(png) << shot;
        EXPECT_GT(png->size(), 1000u) << shot;
    }
    // The vote and the post reached the service once each.
    auto log = service.log();
    ASSERT_TRUE(log.contains("vote"));
    EXPECT_EQ(log["vote"].size(), 1u);
    // CommentsScreen adds the strip and never hides it itself, so this shows the tour left the
    // area expanded.
    EXPECT_TRUE(delegate->screen->strip()->hidden());
    ASSERT_TRUE(log.contains("comment"));
    EXPECT_EQ(log["comment"].size(), 1u);
    sys::Reachability::setOverride(std::nullopt);
}

}  // namespace
