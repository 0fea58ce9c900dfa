#include "LiveFixture.h"
#include "app/live/PlayerControlView.h"
#include "app/live/PlayerView.h"
#include "sys/NotificationCenter.h"
#include "sys/Timer.h"
#include "ui/Button.h"
#include "ui/EventDispatcher.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MoviePlayer.h"
#include "ui/MoviePlayerTestSeam.h"
#include "ui/ProgressHUD.h"
#include "ui/TapGestureRecognizer.h"

using namespace orv;
using Seam = ui::MoviePlayerTestSeam;
using State = ui::MoviePlayer::PlaybackState;

namespace {

constexpr const char* kAddress = "http://127.0.0.1:9/live/1/index.m3u8?rate=300";

class PlayerViewTest : public live::LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        fresh();
    }
    void fresh() {
        view = PlayerView::init();
        Seam::makeStandIn(*view->moviePlayer());
    }
    void play(const char* address = kAddress) {
        view->playLive(channel("1", "青岚体育一台", address));
        sys::RunLoop::main().runUntilIdle();
    }
    // The decoder's news, delivered.
    void load(unsigned state) {
        Seam::setLoadState(*view->moviePlayer(), state);
        sys::RunLoop::main().runUntilIdle();
    }
    void end(ui::MoviePlayer::FinishReason reason) {
        Seam::end(*view->moviePlayer(), reason);
        sys::RunLoop::main().runUntilIdle();
    }
    bool hud() const { return ui::ProgressHUD::HUDForView(*view->gestureView()) != nullptr; }
    bool idleTimerOff() const { return ui::Application::shared().idleTimerDisabled(); }
    bool barShown() const { return !view->mPlayerControlView()->hidden(); }
    bool showsPause() const {
        return view->mPlayerControlView()->playButton()->imageForState(ui::StateNormal) == ui::Image::named("player_pause");
    }

    std::shared_ptr<PlayerView> view;
};

TEST_F(PlayerViewTest, LayersTheMoviePictureTheGestureViewAndTheBar) {
    EXPECT_EQ(view->frame(), (gfx::Rect{0, 0, 320, 180}));
    auto movie = view->moviePlayer()->view();
    EXPECT_EQ(movie->superview(), view->backGroudPlayer().get());
    EXPECT_EQ(view->gestureView()->superview(), movie.get());
    EXPECT_EQ(view->gestureView()->frame(), (gfx::Rect{0, 0, 320, 180}));
    EXPECT_EQ(view->moviePlayer()->controlStyle(), ui::MoviePlayer::ControlStyle::None);
    EXPECT_FALSE(view->moviePlayer()->useApplicationAudioSession());
    auto bar = view->mPlayerControlView();
    double height = ui::Image::named("player_control_bg")->size().height;
    EXPECT_EQ(bar->superview(), view->backGroudPlayer().get());
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 180 - height, 320, height}));
    EXPECT_EQ(bar->backGroundView()->image()->leftCapWidth(), 0);
    EXPECT_EQ(bar->backGroundView()->image()->topCapHeight(), 1);
    EXPECT_EQ(bar->scaleButton()->frame().x(), 320 - ui::Image::named("player_zoom")->size().width);
    EXPECT_EQ(bar->titleLable()->frame().x(), bar->playButton()->frame().width());
    bar->setTitel("赤鹰队对云雀队");
    EXPECT_EQ(bar->titleLable()->text(), "赤鹰队对云雀队");
}

TEST_F(PlayerViewTest, TheChannelAddressGetsTheClientKindAppendedAsItStands) {
    for (const char* address : {kAddress, "http://127.0.0.1:9/live/2.m3u8"}) {
        fresh();
        play(address);
        EXPECT_EQ(view->moviePlayer()->contentURL(), std::string(address) + "&cli=iphone");
    }
}

TEST_F(PlayerViewTest, LoadStatesShowTheIndicatorAndReportTheFirstBuffer) {
    struct Case {
        unsigned state;
        bool hud;
        size_t buffers;
    };
    const Case cases[] = {{0, true, 0}, {1, true, 0}, {3, false, 1}, {5, true, 0}, {7, true, 0}};
    for (const auto& c : cases) {
        fresh();
        reports.clear();
        play();
        ASSERT_TRUE(hud()) << "playing starts with the indicator";
        load(c.state);
        EXPECT_EQ(hud(), c.hud) << c.state;
        EXPECT_EQ(reportsOf("hbuffer").size(), c.buffers) << c.state;
        EXPECT_TRUE(reportsOf("hstuck").empty()) << c.state;
        for (const auto& buffer : reportsOf("hbuffer")) {
            EXPECT_EQ(field(buffer, "ih"), "1");
            EXPECT_EQ(field(buffer, "ok"), "0");
        }
    }
}

TEST_F(PlayerViewTest, AStallShowsTheIndicatorAndItsEndReportsHowLongItLasted) {
    play();
    load(3);
    load(5);
    EXPECT_TRUE(hud());
    advance(1.5);
    load(3);
    EXPECT_FALSE(hud());
    ASSERT_EQ(reportsOf("hbuffer").size(), 1u);
    auto stalls = reportsOf("hstuck");
    ASSERT_EQ(stalls.size(), 1u);
    EXPECT_EQ(field(stalls[0], "stktm"), "1500.000000");
    EXPECT_EQ(field(stalls[0], "ok"), "0");
    EXPECT_FALSE(view->playerReport()->isBuffering());
}

TEST_F(PlayerViewTest, PlayPlayerNeedsAnAddressAndTheNetwork) {
    struct Case {
        const char* address;
        int network;
        bool plays;
    };
    const Case cases[] = {{kAddress, 0, false}, {kAddress, 1, true}, {kAddress, 2, true},
                          {nullptr, 0, false},  {nullptr, 1, false}, {nullptr, 2, false}};
    for (const auto& c : cases) {
        fresh();
        ui::Application::shared().setIdleTimerDisabled(false);
        view->mPlayerControlView()->setHidden(true);
        sys::Reachability::setOverride(c.network);
        view->setIsbackground(true);
        play(c.address);
        const char* what = c.address ? "address" : "none";
        EXPECT_FALSE(view->isbackground()) << what << c.network;
        EXPECT_EQ(view->moviePlayer()->playbackState() == State::Playing, c.plays) << what << c.network;
        EXPECT_EQ(view->playerReport().has_value(), c.plays) << what << c.network;
        EXPECT_EQ(hud(), c.plays) << what << c.network;
        EXPECT_EQ(idleTimerOff(), c.plays) << what << c.network;
        EXPECT_EQ(barShown(), c.plays) << what << c.network;
        EXPECT_EQ(view->controlTimer() != nullptr, c.plays) << what << c.network;
    }
}

TEST_F(PlayerViewTest, TwoPlaysMakeOneReportAndOneObservation) {
    play();
    double began = view->playerReport()->beginPlayDate();
    advance(1);
    view->PlayPlayer();
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->playerReport()->beginPlayDate(), began) << "the same report";
    load(3);
    end(ui::MoviePlayer::FinishReason::PlaybackEnded);
    EXPECT_EQ(reportsOf("hbuffer").size(), 1u);
    EXPECT_EQ(reportsOf("hplaytm").size(), 1u) << "the end was handled once";
    EXPECT_TRUE(view->playerReport().has_value()) << "an end keeps the report";
}

TEST_F(PlayerViewTest, APauseReportsPlayTimeAndHoldsTheIndicatorBackUntilPlayable) {
    play();
    load(3);
    advance(4);
    view->pausePlayer();
    sys::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(view->isshow());
    EXPECT_FALSE(showsPause());
    auto times = reportsOf("hplaytm");
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(field(times[0], "vtm"), "4000.000000");
    EXPECT_FALSE(view->playerReport());

    view->playButtonClick();   // paused: plays
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->moviePlayer()->playbackState(), State::Playing);
    EXPECT_TRUE(showsPause());
    EXPECT_FALSE(hud()) << "no indicator after a pause";
    load(5);
    EXPECT_FALSE(hud()) << "not even for a stall";
    load(3);
    EXPECT_FALSE(view->isshow());
    load(5);
    EXPECT_TRUE(hud());

    view->playButtonClick();   // playing: pauses
    EXPECT_EQ(view->moviePlayer()->playbackState(), State::Paused);
}

TEST_F(PlayerViewTest, AStopOrTheBackgroundSendsNoPlayTime) {
    for (bool background : {false, true}) {
        fresh();
        reports.clear();
        play();
        load(3);
        if (background) {
            ui::Application::shared().enterBackground();
        } else {
            view->stopPlayer();
        }
        sys::RunLoop::main().runUntilIdle();   // the end the stop causes arrives
        EXPECT_EQ(view->moviePlayer()->playbackState(), State::Stopped);
        EXPECT_FALSE(view->playerReport());
        EXPECT_TRUE(reportsOf("hplaytm").empty()) << background;
        EXPECT_FALSE(idleTimerOff()) << background;
        ui::Application::shared().enterForeground();
    }
}

TEST_F(PlayerViewTest, TheEndOfAStoppedItemLeavesTheNextPlaybackAlone) {
    play();
    view->stopPlayer();
    view->PlayPlayer();   // before the stop's end has arrived
    sys::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(reports.empty()) << "no first buffer and no play time for the new playback yet";
    EXPECT_TRUE(hud());
    EXPECT_TRUE(idleTimerOff());
    load(3);
    ASSERT_EQ(reportsOf("hbuffer").size(), 1u);
    EXPECT_EQ(field(reportsOf("hbuffer")[0], "ok"), "0") << "its own first buffer is reported";
}

TEST_F(PlayerViewTest, TheForegroundPlaysAgainUnlessTheScreenHasGone) {
    for (bool gone : {false, true}) {
        fresh();
        play();
        ui::Application::shared().enterBackground();
        sys::RunLoop::main().runUntilIdle();
        view->setIsbackground(gone);
        ui::Application::shared().enterForeground();
        sys::RunLoop::main().runUntilIdle();
        EXPECT_EQ(view->moviePlayer()->playbackState() == State::Playing, !gone) << gone;
        EXPECT_EQ(view->playerReport().has_value(), !gone) << "a new report with the new playback";
    }
}

TEST_F(PlayerViewTest, TheBarHidesAfterFiveSecondsAndTapsToggleIt) {
    ui::TapGestureRecognizer tap;
    play();
    EXPECT_TRUE(barShown());
    advance(4.9);
    EXPECT_TRUE(barShown());
    advance(0.1);
    EXPECT_FALSE(barShown());

    view->HandleTap(tap);
    EXPECT_TRUE(barShown());
    advance(2);
    view->HandleTap(tap);
    EXPECT_FALSE(barShown()) << "a second tap hides it at once";
    EXPECT_FALSE(view->controlTimer());
    view->HandleTap(tap);
    advance(4);
    view->mPlayerControlView()->scaleButton()->sendActionsForControlEvents(ui::TouchUpInside);
    advance(4);
    EXPECT_TRUE(barShown()) << "the full-screen button restarted the timer";
    advance(1);
    EXPECT_FALSE(barShown());
}

class FullScreenRequests : public PlayerViewTest {
protected:
    void SetUp() override {
        PlayerViewTest::SetUp();
        sys::NotificationCenter::defaultCenter().addObserver(catcher, PlayerView::kLandOritationNotification, nullptr,
                                                             [this](const sys::Notification& n) { seen.push_back(n); });
    }
    std::vector<std::string> objects() const {
        std::vector<std::string> out;
        for (auto& n : seen) out.push_back(n.info<std::string>("object").value_or("<not a string>"));
        return out;
    }
    static sys::Notification request(const char* object) {
        return {PlayerView::kLandOritationNotification, nullptr, {{"object", std::string(object)}}};
    }
    std::shared_ptr<int> catcher = std::make_shared<int>();
    std::vector<sys::Notification> seen;
};

TEST_F(FullScreenRequests, ADoubleTapTogglesTheBarOnceAndAsksForFullScreen) {
    auto window = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 568});
    window->addSubview(view);
    ui::EventDispatcher fingers(window);
    bool shown = barShown();
    fingers.touchDown(1, {160, 60}, 10.0);
    fingers.touchUp(1, {160, 60}, 10.05);
    fingers.touchDown(1, {160, 60}, 10.2);
    fingers.touchUp(1, {160, 60}, 10.25);
    EXPECT_EQ(barShown(), !shown) << "the first tap toggled the bar, the second went to the double tap";
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(objects(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(seen[0].sender, nullptr);
    EXPECT_TRUE(view->controlTimer()) << "the request restarts the hide timer";
}

TEST_F(FullScreenRequests, TogglesWithoutATurnAlternateAndATurnSetsTheFlag) {
    view->changeOritation();
    view->changeOritation();
    EXPECT_EQ(objects(), (std::vector<std::string>{"1", "0"}));
    EXPECT_FALSE(view->landOritation());
    view->landOrientationDidChange(request("1"));
    EXPECT_TRUE(view->landOritation());
    view->changeOritation();
    EXPECT_EQ(objects().back(), "0");
}

TEST_F(FullScreenRequests, FullScreenGeometryOnBothScreens) {
    for (double height : {480.0, 568.0}) {
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, height}, 2, std::nullopt));
        fresh();
        auto bar = view->mPlayerControlView();
        double barHeight = bar->frame().height();
        double button = bar->scaleButton()->frame().width();
        view->landOrientationDidChange(request("1"));
        gfx::Rect full{0, 0, height, 320};
        for (ui::View* v : {static_cast<ui::View*>(view.get()), view->backGroudPlayer().get(), view->moviePlayer()->view().get(),
                           view->gestureView().get()}) {
            EXPECT_EQ(v->frame(), full) << height;
        }
        EXPECT_EQ(bar->frame(), (gfx::Rect{0, 320 - barHeight, height, barHeight})) << height;
        EXPECT_EQ(bar->backGroundView()->frame().width(), height);
        EXPECT_EQ(bar->scaleButton()->frame().x(), height - button);
        EXPECT_EQ(bar->titleLable()->frame().width(), height - button - bar->playButton()->frame().width());
        EXPECT_EQ(bar->scaleButton()->imageForState(ui::StateNormal), ui::Image::named("player_lessen"));

        view->landOrientationDidChange(request("0"));
        EXPECT_EQ(view->frame(), (gfx::Rect{0, 0, 320, 180}));
        EXPECT_EQ(view->gestureView()->frame(), (gfx::Rect{0, 0, 320, 180}));
        EXPECT_EQ(bar->frame(), (gfx::Rect{0, 180 - barHeight, 320, barHeight}));
        EXPECT_EQ(bar->scaleButton()->imageForState(ui::StateNormal), ui::Image::named("player_zoom"));
        EXPECT_FALSE(view->landOritation());
    }
}

TEST_F(PlayerViewTest, AStreamErrorEndsWithThePlayImageAndItsReports) {
    play();
    EXPECT_TRUE(showsPause());
    advance(2);
    end(ui::MoviePlayer::FinishReason::PlaybackError);
    EXPECT_FALSE(showsPause()) << "a stopped player offers to play again";
    EXPECT_FALSE(view->isshow());
    EXPECT_FALSE(hud());
    EXPECT_FALSE(idleTimerOff());
    auto buffers = reportsOf("hbuffer");
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(field(buffers[0], "ok"), "-1");
    auto times = reportsOf("hplaytm");
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(field(times[0], "vtm"), "2000.000000");
}

TEST_F(PlayerViewTest, TheScreenMayDimExceptWhilePlaying) {
    struct Step {
        const char* what;
        std::function<void()> action;
        bool off;
    };
    const Step steps[] = {
        {"play", [&] { play(); }, true},
        {"pause", [&] { view->pausePlayer(); }, false},
        {"play again", [&] { view->PlayPlayer(); }, true},
        {"stop", [&] { view->stopPlayer(); }, false},
        {"play after stop", [&] { view->PlayPlayer(); }, true},
        {"background", [&] { ui::Application::shared().enterBackground(); }, false},
        {"foreground", [&] { ui::Application::shared().enterForeground(); }, true},
        {"end", [&] { end(ui::MoviePlayer::FinishReason::PlaybackEnded); }, false},
    };
    for (const auto& s : steps) {
        s.action();
        sys::RunLoop::main().runUntilIdle();
        EXPECT_EQ(idleTimerOff(), s.off) << s.what;
    }
}

TEST_F(PlayerViewTest, AfterDestroyNothingRuns) {
    play();
    auto player = view->moviePlayer();
    view->destroy();
    EXPECT_FALSE(view->moviePlayer());
    EXPECT_FALSE(view->controlTimer());
    bool shown = barShown();
    Seam::setLoadState(*player, 3);
    Seam::end(*player, ui::MoviePlayer::FinishReason::PlaybackEnded);
    ui::Application::shared().enterBackground();
    ui::Application::shared().enterForeground();
    advance(10);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(barShown(), shown) << "no hide timer fired";
    EXPECT_TRUE(hud()) << "no handler took the indicator away";
}

}  // namespace
