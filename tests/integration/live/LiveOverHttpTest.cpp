// The cover, the radio panel and the live player against the demo service over loopback HTTP,
// with the real decoder playing its streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Service.h"
#include "app/live/CoverView.h"
#include "app/live/PlayerControlView.h"
#include "app/live/PlayerView.h"
#include "app/live/RadioView.h"
#include "app/service/ChannelEntity.h"
#include "app/utility/FilePath.h"
#include "sys/Dates.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/NotificationCenter.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "sys/Timer.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/MoviePlayer.h"
#include "ui/ProgressHUD.h"
#include "ui/VideoSurfaceView.h"

using namespace orv;

namespace {

// Runs the live views without a window against a demo service started for each test, and judges
// them by two things: what the views show, and which statistics reports the service has logged.
// Expected values are read from the service's own answers where possible, so the tests follow its
// schedule and channel list.
class LiveOverHttp : public ::testing::Test {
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
    }
    void TearDown() override { sys::Reachability::setOverride(std::nullopt); }

    static bool runUntil(const std::function<bool()>& pred, double seconds = 15) {
        return sys::RunLoop::main().runUntil(pred, seconds);
    }
    static void spin(double seconds) { runUntil([] { return false; }, seconds); }

    sys::Json get(const std::string& path) {
        sys::HttpRequest request;
        request.url = service.restBase() + path;
        // Text that does not parse as JSON gives a null value, so a caller's comparison fails in
        // place of the parser.
        return sys::parseJson(sys::Http::shared().perform(request).text).value_or(nullptr);
    }
    // The channel as the channel list names it.
    std::shared_ptr<ChannelEntity> channel(const std::string& id) {
        auto list = get("/rest/channel/all");
        for (const auto& c : list["data"]["content"]) {
            if (c["id"] != id) continue;
            auto entity = std::make_shared<ChannelEntity>();
            entity->setCid(id);
            entity->setName(c["name"].get<std::string>());
            // Address and type may be missing from the list and then become empty strings, while
            // id and name are required. An unknown id records a failure and returns null.
            entity->setUrladdr(c.value("addr", std::string()));
            entity->setChannelType(c.value("type", std::string()));
            return entity;
        }
        ADD_FAILURE() << "no channel " << id;
        return nullptr;
    }
    sys::Json programmes(const std::string& id) { return get("/rest/program/playing?ch_id=" + id)["data"]["content"]; }
    // The statistics reports of one kind the service has received, as {field: value} objects.
    std::vector<sys::Json> stats(const std::string& kind) {
        std::vector<sys::Json> out;
        auto log = service.log();
        for (const auto& entry : log["stat"])
            if (entry["path"] == "/stat/ecom_mobile/" + kind) out.push_back(entry["query"]);
        return out;
    }
    // Reports travel over HTTP on their own time, so tests poll for them. At least count reports
    // satisfies the wait, including ones from earlier in the same test.
    bool statArrived(const std::string& kind, size_t count = 1, double seconds = 10) {
        return runUntil([&] { return stats(kind).size() >= count; }, seconds);
    }
    // Values in a report are query strings, so a number has to be parsed; text that is no number
    // throws and fails the test.
    static double number(const sys::Json& query, const char* key) { return std::stod(query[key].get<std::string>()); }

    demo::Service service;
};

TEST_F(LiveOverHttp, TheCoverNamesTheProgrammeOnAirAndRefreshesWhenTheNextStarts) {
    auto one = channel("1");
    auto cover = CoverView::init();
    cover->loadData(2, one);
    ASSERT_TRUE(runUntil([&] { return !cover->titleLable()->text().empty(); }));
    auto schedule = programmes("1");
    ASSERT_EQ(schedule.size(), 2u);
    EXPECT_EQ(cover->titleLable()->text(), schedule[0]["name"]);
    ASSERT_TRUE(cover->timer() && cover->timer()->isValid());
    // Entry 0 of the schedule is on air and entry 1 comes next, so its start is the moment the
    // cover has to refresh.
    double next = *sys::Dates::parse(schedule[1]["bTime"].get<std::string>(), "yyyy-MM-dd HH:mm:ss");
    // The wait is never under a minute: a start 45 s away gives 60, one 600 s away gives 600. The
    // 2 s tolerance covers the time between setting the timer and this reading.
    double expected = std::max(60.0, next - sys::Dates::now());
    EXPECT_NEAR(cover->timer()->fireDate() - sys::RunLoop::main().now(), expected, 2);

    auto file = FilePath::defaultPath().getChannelItemPath("1");
    ASSERT_TRUE(file);
    EXPECT_TRUE(sys::Files::exists(*file));
    auto cached = CoverView::init();
    cached->loadData(0, one);
    // The loop is not turned between load and check, so the title can only come from the file the
    // first cover's load wrote.
    EXPECT_EQ(cached->titleLable()->text(), schedule[0]["name"]) << "the cache answers inside the call";
}

TEST_F(LiveOverHttp, TheRadioPanelListsThePreviousCurrentAndNextProgramme) {
    auto panel = RadioView::init();
    panel->loadData(2, channel("4"));
    // The title label comes out of hiding once the schedule has been handled, which makes it the
    // sign that the three lines can be read.
    ASSERT_TRUE(runUntil([&] { return !panel->labletitle()->hidden(); }));
    auto schedule = programmes("4");
    ASSERT_EQ(schedule.size(), 3u);
    const std::shared_ptr<ui::Label> lines[] = {panel->lable1(), panel->lable2(), panel->lable3()};
    for (size_t i = 0; i < 3; ++i) {
        std::string start = schedule[i]["bTime"].get<std::string>();
        // Start times have the form yyyy-MM-dd HH:mm:ss. Skipping the eleven characters of date
        // and space and taking five leaves HH:mm.
        EXPECT_EQ(lines[i]->text(), start.substr(11, 5) + "    " + schedule[i]["name"].get<std::string>());
    }
}

TEST_F(LiveOverHttp, AChannelWithoutScheduleGetsTheFallbackTitle) {
    auto cover = CoverView::init();
    cover->loadData(2, channel("5"));
    ASSERT_TRUE(runUntil([&] { return !cover->titleLable()->text().empty(); }));
    EXPECT_EQ(cover->titleLable()->text(), "碧潮体育台--正在直播");
    // With no next programme there is no start to wait for, so no timer may be set.
    EXPECT_FALSE(cover->timer());
}

// Adds a player view to the base fixture. The base SetUp runs first so that hosts and audio are
// set before the view exists, and the view is destroyed before the base lifts the network
// override.
class LivePlayerOverHttp : public LiveOverHttp {
protected:
    void SetUp() override {
        LiveOverHttp::SetUp();
        view = PlayerView::init();
    }
    void TearDown() override {
        if (view) view->destroy();
        LiveOverHttp::TearDown();
    }
    // Playable, and the player view has heard so (the news reaches it on a later turn of the loop).
    bool playable() const {
        // An exact match of the two flags: a further flag, as during a stall, makes this false.
        // The indicator check is needed because the movie player changes state before the view has
        // reacted to it.
        return view->moviePlayer()->loadState() ==
                   (ui::MoviePlayer::LoadStatePlayable | ui::MoviePlayer::LoadStatePlaythroughOK) &&
               !hud();
    }
    bool hud() const { return ui::ProgressHUD::HUDForView(*view->gestureView()) != nullptr; }
    bool showsPlayImage() const {
        return view->mPlayerControlView()->playButton()->imageForState(ui::StateNormal) == ui::Image::named("player_play");
    }
    std::shared_ptr<PlayerView> view;
};

TEST_F(LivePlayerOverHttp, APlayedChannelReportsItsFirstBufferDrawsFramesAndAPauseReportsPlayTime) {
    auto one = channel("1");
    view->playLive(one);
    // Taken after playLive returns, so the view's own count, begun during that call, can only be
    // longer than the one measured here.
    double started = sys::RunLoop::main().now();
    EXPECT_TRUE(hud());
    ASSERT_TRUE(runUntil([&] { return playable(); })) << view->moviePlayer()->lastError();
    EXPECT_EQ(view->moviePlayer()->openedAddress(), *one->urladdr() + "&cli=iphone");
    ASSERT_TRUE(runUntil([&] { return view->moviePlayer()->surface().frameCount() > 0; }));
    ASSERT_TRUE(statArrived("hbuffer"));
    auto buffer = stats("hbuffer")[0];
    EXPECT_EQ(buffer["ih"], "1");
    EXPECT_EQ(buffer["ok"], "0");

    spin(1);
    double played = (sys::RunLoop::main().now() - started) * 1000;
    view->pausePlayer();
    ASSERT_TRUE(statArrived("hplaytm"));
    // vtm is in milliseconds, hence the factor of 1000 above; the 1 ms of slack allows for
    // rounding.
    EXPECT_GE(number(stats("hplaytm")[0], "vtm"), played - 1);
    EXPECT_EQ(stats("hplaytm")[0]["ih"], "1");
}

TEST_F(LivePlayerOverHttp, AStopAndTheBackgroundSendNoPlayTime) {
    view->playLive(channel("1"));
    ASSERT_TRUE(runUntil([&] { return playable(); })) << view->moviePlayer()->lastError();
    view->stopPlayer();
    view->PlayPlayer();
    // The count of 2 includes the report of the first playback, so this waits for the one that
    // follows the stop.
    ASSERT_TRUE(statArrived("hbuffer", 2)) << "the second playback's own first buffer";
    ui::Application::shared().enterBackground();
    // A report that must not come can only be ruled out by waiting; 1.5 s gives a wrong one time
    // to reach the log.
    spin(1.5);
    EXPECT_EQ(view->moviePlayer()->playbackState(), ui::MoviePlayer::PlaybackState::Stopped);
    EXPECT_TRUE(stats("hplaytm").empty());
}

TEST_F(LivePlayerOverHttp, TheFailingChannelReportsAFailedFirstBufferAndOffersToPlayAgain) {
    view->playLive(channel("5"));
    ASSERT_TRUE(statArrived("hplaytm"));
    // By the time the play-time report is in, there must be exactly one first-buffer report, with
    // -1 for failure where a good start reports 0.
    ASSERT_EQ(stats("hbuffer").size(), 1u);
    EXPECT_EQ(stats("hbuffer")[0]["ok"], "-1");
    EXPECT_EQ(stats("hbuffer")[0]["ih"], "5");
    EXPECT_FALSE(hud());
    EXPECT_TRUE(showsPlayImage());
    EXPECT_FALSE(ui::Application::shared().idleTimerDisabled());
}

TEST_F(LivePlayerOverHttp, OnceARefusedPlaylistIsClearedThePlayButtonPlays) {
    // The pattern covers the playlist and the segments, and the high count keeps the fault from
    // running out through retries before it is cleared.
    ASSERT_EQ(get("/demo/fault?path=/live/2/*&status=404&times=1000")["return"], "True");
    view->playLive(channel("2"));
    ASSERT_TRUE(runUntil([&] { return showsPlayImage() && !hud(); }));
    EXPECT_EQ(view->moviePlayer()->playbackState(), ui::MoviePlayer::PlaybackState::Stopped);

    ASSERT_EQ(get("/demo/fault/clear")["return"], "True");
    // Fires the button's own action, so the path from the control view to the player is tested
    // along with the restart.
    view->mPlayerControlView()->playButton()->sendActionsForControlEvents(ui::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return playable(); })) << view->moviePlayer()->lastError();
    EXPECT_TRUE(runUntil([&] { return view->moviePlayer()->surface().frameCount() > 0; }));
}

TEST_F(LivePlayerOverHttp, SegmentsHeldPastTheBufferMakeAStallThatIsReported) {
    view->playLive(channel("2"));
    ASSERT_TRUE(runUntil([&] { return playable(); })) << view->moviePlayer()->lastError();
    // What the player view shows once it has handled each load state (it observes first).
    std::vector<std::pair<unsigned, bool>> seen;
    auto owner = std::make_shared<int>();
    sys::NotificationCenter::defaultCenter().addObserver(
        owner, ui::MoviePlayer::kLoadStateDidChangeNotification, view->moviePlayer().get(),
        [&](const sys::Notification&) { seen.emplace_back(view->moviePlayer()->loadState(), hud()); });
    // Every request of the stream (its playlist and segments) waits longer than the player has
    // buffered, until the stall shows; then the stream flows again.
    ASSERT_EQ(get("/demo/fault?path=/live/2/*&delay=8&times=1000")["return"], "True");
    bool stalled = runUntil([&] { return !seen.empty() && seen[0].first == 5u; }, 30);
    // Cleared before the stall is asserted, so the stream can flow again and the stall can end and
    // be reported.
    ASSERT_EQ(get("/demo/fault/clear")["return"], "True");
    ASSERT_TRUE(stalled) << "the held stream never stalled the player";
    ASSERT_TRUE(statArrived("hstuck", 1, 30)) << "the stall did not end within 30 s; load "
        << view->moviePlayer()->loadState() << " playback " << int(view->moviePlayer()->playbackState())
        << " seen " << seen.size() << " last " << (seen.empty() ? 0u : seen.back().first) << " error "
        << view->moviePlayer()->lastError();
    auto stall = stats("hstuck")[0];
    EXPECT_EQ(stall["ih"], "2");
    EXPECT_EQ(stall["ok"], "0");
    EXPECT_GT(number(stall, "stktm"), 0);
    // Both entries are read by index next. Only the first two changes matter: the stall, then the
    // recovery; later ones are ignored.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(5u, true)) << "the stall showed the indicator";
    EXPECT_EQ(seen[1], std::make_pair(3u, false)) << "and playing again took it away";
}

}  // namespace
