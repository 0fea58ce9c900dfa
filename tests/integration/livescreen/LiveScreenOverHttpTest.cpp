// The live channel screen against the demo service over loopback HTTP, in a real drawer and
// navigation stack, with the real decoder playing the demo's streams.
#include <gtest/gtest.h>


#include "Service.h"
#include "support/LiveScreenPick.h"
#include "app/live/CoverView.h"
#include "app/live/FaceToolBar.h"
#include "app/live/MainViewController.h"
#include "app/live/PlayerControlView.h"
#include "app/live/PlayerView.h"
#include "app/live/UIAutoHeightInput.h"
#include "app/live/UICommentTableView.h"
#include "app/live/UIVoteTableView.h"
#include "app/service/ChannelEntity.h"
#include "app/service/TivoraComment.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "sys/Http.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/DrawerController.h"
#include "ui/Label.h"
#include "ui/MoviePlayer.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/VideoSurfaceView.h"
#include "ui/Window.h"

using namespace orv;

namespace {

// Searches depth first for a label with exactly this text. A hidden subview is skipped with
// everything below it, but the view passed in is not itself checked for being hidden.
bool shows(const ui::View& view, const std::string& text) {
    if (auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
    for (const auto& sub : view.subviews())
        if (!sub->hidden() && shows(*sub, text)) return true;
    return false;
}

// Shows the whole live screen in a window, inside a drawer, with a signed-in user. Tests pick a
// channel and then check three sides of the result: the screen's views and rows, the statistics
// log of the service, and the comments it was sent.
class LiveScreenOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
        auto& settings = sys::Settings::shared();
        settings.set("rest-host", service.restBase());
        settings.set("stat-host", service.statBase());
        settings.set("audio", "none");
        sys::Reachability::setOverride(2);
        ui::Application::shared().reset();
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window->makeKeyAndVisible();
        // The login is saved before a screen is made; its uid is the one the comment test expects
        // to find in the posted request.
        LoginEntity user;
        user.setUid("10001");
        user.setName("演示观众");
        LoginViewController::sharedInstance()->saveLoginInfo(user);
    }
    void TearDown() override {
        // The window lets go of the drawer before the fixture drops the screen, and the short turn
        // of the loop lets pending work finish while the network is still pinned.
        window->setRootViewController(nullptr);
        screen.reset();
        spin(0.2);
        sys::Reachability::setOverride(std::nullopt);
        ui::Screen::setMainScreen(nullptr);
    }
    static bool runUntil(const std::function<bool()>& pred, double seconds = 15) {
        return sys::RunLoop::main().runUntil(pred, seconds);
    }
    static void spin(double seconds) { runUntil([] { return false; }, seconds); }

    sys::Json get(const std::string& path) {
        sys::HttpRequest request;
        request.url = service.restBase() + path;
        return sys::parseJson(sys::Http::shared().perform(request).text).value_or(nullptr);
    }
    // As the menu makes a picked channel's screen.
    void pick(const std::string& id) {
        auto picked = standin::channelFromList(service.restBase(), id);
        ASSERT_TRUE(picked) << id;
        // The first pick finds no drawer and must put the new one into the window. Later picks
        // reuse it, so the window's root stays the same and only the channel screen changes.
        bool first = !drawer;
        screen = standin::pick(drawer, picked);
        if (first) window->setRootViewController(drawer);
        // Lets the screen's appearance run. A test that must look at the screen before that calls
        // standin::pick itself.
        spin(0.1);
    }
    std::vector<sys::Json> stats(const std::string& kind) {
        std::vector<sys::Json> out;
        auto log = service.log();
        for (const auto& entry : log["stat"])
            if (entry["path"] == "/stat/ecom_mobile/" + kind) out.push_back(entry["query"]);
        return out;
    }
    // Counts reports of every kind, so it also notices ones a test did not think to name.
    size_t statCount() { return service.log()["stat"].size(); }
    sys::Json commentPosts() { return service.log()["comment"]; }
    bool rowsHave(const std::string& text) {
        for (const auto& c : screen->mUICommentTableView()->DataSourceArray())
            if (c->content() == text) return true;
        return false;
    }
    void fault(const std::string& query) { ASSERT_EQ(get("/demo/fault?" + query)["return"], "True") << query; }
    void tapPlay() { screen->mCoverView()->playButtonClick(*screen->mCoverView()->playButton()); }
    uint64_t frames() { return screen->mPlayerView()->moviePlayer()->surface().frameCount(); }

    demo::Service service;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::DrawerController> drawer;
    std::shared_ptr<MainViewController> screen;
};

TEST_F(LiveScreenOverHttp, AChannelLoadsFromTheCacheThenFromTheNetwork) {
    pick("1");
    ASSERT_TRUE(runUntil([&] {
        // Title, votes and comments arrive from separate loads in no fixed order, so the wait asks
        // for all three together.
        return !screen->mCoverView()->titleLable()->text().empty() && !screen->mUIVoteTableView()->DataSourceArray().empty() &&
               screen->mUICommentTableView()->DataSourceArray().size() == 10;
    })) << screen->mCoverView()->titleLable()->text() << " " << screen->mUIVoteTableView()->DataSourceArray().size() << " "
        << screen->mUICommentTableView()->DataSourceArray().size();
    EXPECT_EQ(screen->navigationItem().title(), "青岚体育一台");
    std::string title = screen->mCoverView()->titleLable()->text();
    size_t votes = screen->mUIVoteTableView()->DataSourceArray().size();
    // Someone else comments between the two looks.
    ASSERT_EQ(get("/rest/comment/report/?ch_id=1&uid=10002&content=%E4%B8%AD%E5%9C%BA%E5%A5%BD%E7%90%83")["return"], "True");
    // The next screen of the channel answers from the files the first one wrote, inside the load,
    // then from the network on its appearance (well before the list's own five-second refresh).
    screen = standin::pick(drawer, standin::channelFromList(service.restBase(), "1"));
    // These checks run before the loop is turned, so the values can only come from the stored
    // files.
    EXPECT_EQ(screen->mCoverView()->titleLable()->text(), title);
    EXPECT_EQ(screen->mUIVoteTableView()->DataSourceArray().size(), votes);
    EXPECT_EQ(screen->mUICommentTableView()->DataSourceArray().size(), 10u);
    EXPECT_FALSE(rowsHave("中场好球")) << "the cached page";
    EXPECT_TRUE(runUntil([&] { return rowsHave("中场好球"); }, 3)) << "page 1 from the network";
    // Still ten rows: the page has a fixed size, so the new comment pushes the oldest one off.
    EXPECT_EQ(screen->mUICommentTableView()->DataSourceArray().size(), 10u);
    EXPECT_EQ(screen->navigationItem().title(), "青岚体育一台");
}

TEST_F(LiveScreenOverHttp, AWifiPlayTapDrawsAndReportsAndALossStopsTheReports) {
    pick("1");
    tapPlay();
    // Drawn frames and the report come by different routes, one from the decoder and one over
    // HTTP, so both are awaited.
    ASSERT_TRUE(runUntil([&] { return frames() > 0 && !stats("hbuffer").empty(); }, 20))
        << frames() << " " << stats("hbuffer").size() << " " << screen->mPlayerView()->moviePlayer()->lastError();
    auto buffer = stats("hbuffer")[0];
    EXPECT_EQ(buffer["ih"], "1");
    EXPECT_EQ(buffer["ok"], "0");
    // Drops the network while playing; the cover has to come back over the stopped player.
    sys::Reachability::setOverride(0);
    spin(1);
    EXPECT_FALSE(screen->mCoverView()->hidden());
    // Counted one second after the loss, so reports already on their way are included and only new
    // ones can raise the number over the next three seconds.
    size_t after = statCount();
    spin(3);
    EXPECT_EQ(statCount(), after) << "nothing reports once the stream is stopped";
}

TEST_F(LiveScreenOverHttp, APostedCommentReachesTheServiceAndARefusedOneComesBack) {
    pick("1");
    ASSERT_TRUE(runUntil([&] { return screen->mUICommentTableView()->DataSourceArray().size() == 10; }));
    ASSERT_TRUE(screen->sendTextAction("演示评论一"));
    ASSERT_TRUE(runUntil([&] { return commentPosts().size() == 1; }));
    auto params = commentPosts()[0]["query"];
    EXPECT_EQ(params["ch_id"], "1");
    EXPECT_EQ(params["content"], "演示评论一");
    EXPECT_EQ(params["uid"], "10001");
    // Page 1 comes back from the service with it (the list refreshes every five seconds).
    auto first = screen->mUICommentTableView()->DataSourceArray()[0];
    ASSERT_TRUE(runUntil([&] {
        auto& rows = screen->mUICommentTableView()->DataSourceArray();
        return !rows.empty() && rows[0] != first && rowsHave("演示评论一");
    }, 12));

    spin(2.5);   // the toasts of the list are gone
    fault("path=/rest/comment/report/&body=html-error");
    ASSERT_TRUE(screen->sendTextAction("被拒的评论"));
    // The comment is shown at once, before the service answers; the refusal then has to take the
    // row away again.
    EXPECT_TRUE(rowsHave("被拒的评论"));
    ASSERT_TRUE(runUntil([&] { return !rowsHave("被拒的评论"); }));
    EXPECT_TRUE(shows(*screen->view(), MainViewController::kSendFailedToast));
    // The refused text goes back into the input, so the user can send it again without retyping.
    EXPECT_EQ(screen->mFaceToolBar()->textView()->text(), "被拒的评论");
    ASSERT_EQ(get("/demo/fault/clear")["return"], "True");
    // Longer than the five-second refresh, so the list has been read again from the service with
    // the fault gone.
    spin(6);
    EXPECT_FALSE(rowsHave("被拒的评论")) << "not stored by the service";
}

TEST_F(LiveScreenOverHttp, ARadioPlaysAtOnceAndTheFailingChannelReportsItsFailure) {
    pick("4");
    // No tap here: picking a radio channel alone must start playback, while channel 5 below needs
    // the play button on the cover.
    ASSERT_TRUE(runUntil([&] { return !stats("hbuffer").empty(); }, 20));
    EXPECT_EQ(stats("hbuffer")[0]["ih"], "4");
    EXPECT_EQ(stats("hbuffer")[0]["ok"], "0");

    pick("5");
    tapPlay();
    // The service's log spans both picks, so the failing channel's report is the second one, at
    // index 1.
    ASSERT_TRUE(runUntil([&] { return stats("hbuffer").size() == 2; }, 20));
    EXPECT_EQ(stats("hbuffer")[1]["ih"], "5");
    EXPECT_EQ(stats("hbuffer")[1]["ok"], "-1");
    auto button = screen->mPlayerView()->mPlayerControlView()->playButton();
    EXPECT_EQ(button->currentImage(), ui::Image::named("player_play"));
}

}  // namespace
