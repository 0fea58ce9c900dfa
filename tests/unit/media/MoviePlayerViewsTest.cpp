/*
 * Drives the movie player's views without playing a real video. Solid-colour images serve as
 * frames, and the drawing test renders into an offscreen surface and reads pixels back. The full
 * screen tests share a fixture that lays out a 480 by 320 screen, hands taps straight to the
 * controls and collects the finish reasons the player posts. Those arrive through the main run
 * loop, so a test must drain it before it expects one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "sys/NotificationCenter.h"
#include "sys/RunLoop.h"
#include "ui/MoviePlayer.h"
#include "ui/MoviePlayerControlsView.h"
#include "ui/MoviePlayerViewController.h"
#include "ui/Touch.h"
#include "ui/VideoSurfaceView.h"

namespace {

using ui::MoviePlayer;

gfx::Image solidFrame(int w, int h, uint32_t argb) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), argb);
    return gfx::Image::fromPixels(w, h, pixels.data());
}

// A 160 by 90 frame meets a 320 by 240 view, giving ratios of 2 and 8/3. AspectFit takes the
// smaller: 320 by 180, with (240 - 180) / 2 = 30 above. AspectFill takes the larger: 1280/3 wide,
// so x is (320 - 1280/3) / 2 = -160/3. None keeps the size and centres it at (80, 75).
TEST(VideoSurfaceView, PlacesTheFrameByScalingMode) {
    struct Case {
        MoviePlayer::ScalingMode mode;
        gfx::Rect expected;
    };
    const Case cases[] = {
        {MoviePlayer::ScalingMode::Fill, {0, 0, 320, 240}},
        {MoviePlayer::ScalingMode::AspectFit, {0, 30, 320, 180}},
        {MoviePlayer::ScalingMode::AspectFill, {-160.0 / 3, 0, 1280.0 / 3, 240}},
        {MoviePlayer::ScalingMode::None, {80, 75, 160, 90}},
    };
    auto player = MoviePlayer::create();
    auto& view = player->surface();
    view.setFrame({0, 0, 320, 240});
    EXPECT_EQ(view.frameRect().size.width, 0) << "no frame, no picture";
    view.setFrameImage(solidFrame(160, 90, 0xffff0000));
    for (const auto& c : cases) {
        player->setScalingMode(c.mode);
        gfx::Rect r = view.frameRect();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-9) << static_cast<int>(c.mode);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-9) << static_cast<int>(c.mode);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-9) << static_cast<int>(c.mode);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-9) << static_cast<int>(c.mode);
    }
}

TEST(VideoSurfaceView, DrawsTheFrameLetterboxedAndNothingOnceCleared) {
    auto player = MoviePlayer::create();
    auto& view = player->surface();
    view.setFrame({0, 0, 320, 240});
    view.setFrameImage(solidFrame(16, 9, 0xff00ff00));
    auto draw = [&] {
        gfx::Surface surface(gfx::Size{320, 240}, 2);
        gfx::Canvas canvas(surface);
        view.draw(canvas);
        // The 16 by 9 frame scales by 20 to 320 by 180 and covers y 30 to 210, so (160, 120) lies
        // in the picture and (160, 10) in the bar above it.
        return std::make_pair(surface.colorAtPoint({160, 120}), surface.colorAtPoint({160, 10}));
    };
    auto [middle, bar] = draw();
    EXPECT_GT(middle.g, 0.9);
    EXPECT_LT(bar.a, 0.1) << "the letterbox shows the view's black background, not the frame";
    view.clearFrame();
    EXPECT_LT(draw().first.a, 0.1);
}

// Fractions are cut, not rounded, so 5.9 stays at 0:05. Hours show from 3600 seconds on, and
// minutes then take two digits: 3725 = 3600 + 2 * 60 + 5. Negative and non-finite times read as
// 0:00.
TEST(MoviePlayerControlsView, FormatsTimes) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0:00"}, {5.9, "0:05"}, {65, "1:05"}, {599, "9:59"}, {3600, "1:00:00"},
                          {3725, "1:02:05"}, {-3, "0:00"}, {NAN, "0:00"}, {INFINITY, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(ui::MoviePlayerControlsView::formatTime(c.seconds), c.text) << c.seconds;
}

class FullScreenControls : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_shared<ui::MoviePlayerViewController>();
        player = screen->moviePlayer();
        screen->view()->setFrame({0, 0, 480, 320});
        // Layout must run before a test reads the control rectangles or taps, because they follow
        // from the frame just set.
        screen->view()->layoutIfNeeded();
        sys::NotificationCenter::defaultCenter().addObserver(
            owner, MoviePlayer::kPlaybackDidFinishNotification, player.get(), [this](const sys::Notification& n) {
                reasons.push_back(*n.info<MoviePlayer::FinishReason>(MoviePlayer::kPlaybackDidFinishReasonUserInfoKey));
            });
    }
    // Calls touchesEnded directly, with no earlier phase and no hit testing, so the controls alone
    // decide what lies under the point.
    void tap(gfx::Point p) {
        auto controls = player->surface().controls();
        auto touch = std::make_shared<ui::Touch>();
        touch->setView(controls->sharedView());
        touch->setRoot(player->view());
        touch->setWindowLocation(p);
        ui::Event event({touch});
        touch->setPhase(ui::Touch::Phase::Ended);
        controls->touchesEnded({touch}, event);
    }
    std::shared_ptr<ui::MoviePlayerViewController> screen;
    std::shared_ptr<MoviePlayer> player;
    // Serves only as the observer's identity; its value is never read.
    std::shared_ptr<int> owner = std::make_shared<int>();
    std::vector<MoviePlayer::FinishReason> reasons;
};

TEST_F(FullScreenControls, AreLandscapeOnlyAndFillTheScreen) {
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 24u);
    using O = ui::InterfaceOrientation;
    const std::pair<O, bool> turns[] = {
        {O::Portrait, false}, {O::PortraitUpsideDown, false}, {O::LandscapeRight, true}, {O::LandscapeLeft, true}};
    for (auto [o, ok] : turns) EXPECT_EQ(screen->shouldAutorotateToInterfaceOrientation(o), ok) << static_cast<int>(o);
    EXPECT_EQ(player->controlStyle(), MoviePlayer::ControlStyle::Fullscreen);
    auto controls = player->surface().controls();
    ASSERT_NE(controls, nullptr);
    EXPECT_FALSE(controls->hidden());
    EXPECT_EQ(controls->frame().size.width, 480);
    EXPECT_EQ(controls->seekBarRect().origin.y, 320 - ui::MoviePlayerControlsView::kBarHeight);

    player->setControlStyle(MoviePlayer::ControlStyle::None);
    EXPECT_TRUE(controls->hidden()) << "the live player shows no controls of its own";
}

TEST_F(FullScreenControls, DoneFinishesWithUserExitedAfterTheTap) {
    auto controls = player->surface().controls();
    gfx::Rect done = controls->doneRect();
    gfx::Point inDone{done.origin.x + 5, done.origin.y + 5};

    tap({240, 160});   // the picture: hides the bars
    EXPECT_TRUE(controls->barsHidden());
    tap(inDone);       // hidden bars: only shows them again
    EXPECT_FALSE(controls->barsHidden());
    // Drained here to prove that neither of the first two taps queued a finish.
    sys::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(reasons.empty());

    tap(inDone);
    EXPECT_TRUE(reasons.empty()) << "posted after the tap, not inside it";
    sys::RunLoop::main().runUntilIdle();
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0], MoviePlayer::FinishReason::UserExited);
}

}  // namespace
