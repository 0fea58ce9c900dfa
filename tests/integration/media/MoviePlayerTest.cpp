/*
 * Plays live and on-demand streams from a demo HTTP service through MoviePlayer and checks its
 * state, its notifications and the frames it draws. The fixture starts a service of its own for
 * each test, and the test body then turns the main run loop by hand. Calls such as play() and
 * stop() change the player at once, but their notifications come only when the loop runs, so the
 * order of calls, loop turns and checks matters throughout. Waits have an upper limit in seconds,
 * and a Recorder, where one is used, gathers what was posted for the checks that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "support/ColoursDrawn.h"
#include "Service.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "sys/Http.h"
#include "sys/NotificationCenter.h"
#include "sys/RunLoop.h"
#include "ui/MoviePlayer.h"
#include "ui/Renderer.h"
#include "ui/VideoSurfaceView.h"

namespace {

using ui::MoviePlayer;

// Counts what one player posts, and what its state was when each notification arrived.
struct Recorder {
    // The token the three observers are registered under. The callbacks also capture this, so a
    // recorder must stay at its address while the player can still post.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    int loadChanges = 0;
    int stateChanges = 0;
    std::vector<MoviePlayer::PlaybackState> states;
    std::vector<MoviePlayer::FinishReason> finishes;

    // Observes through a raw pointer, so a recorder does not keep its player alive; the test that
    // destroys the player depends on that. Passing the pointer to addObserver ties the counts to
    // this one player.
    explicit Recorder(const std::shared_ptr<MoviePlayer>& player) {
        auto& center = sys::NotificationCenter::defaultCenter();
        MoviePlayer* p = player.get();
        center.addObserver(owner, MoviePlayer::kLoadStateDidChangeNotification, p,
                           [this](const sys::Notification&) { ++loadChanges; });
        center.addObserver(owner, MoviePlayer::kPlaybackStateDidChangeNotification, p,
                           [this, p](const sys::Notification&) {
                               ++stateChanges;
                               // The state is read on delivery, not when the change was made. Two
                               // changes without a loop turn between them can therefore both be
                               // recorded with the later state.
                               states.push_back(p->playbackState());
                           });
        center.addObserver(owner, MoviePlayer::kPlaybackDidFinishNotification, p,
                           [this](const sys::Notification& n) {
                               auto reason = n.info<MoviePlayer::FinishReason>(
                                   MoviePlayer::kPlaybackDidFinishReasonUserInfoKey);
                               // A failed ASSERT inside a lambda leaves only the lambda: the test
                               // goes on, and this finish is missing from the list.
                               ASSERT_TRUE(reason.has_value());
                               finishes.push_back(*reason);
                           });
    }
    int total() const { return loadChanges + stateChanges + static_cast<int>(finishes.size()); }
};

class MoviePlayerTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs without its
    // service. Each test has a fresh fixture, and with it a service free of faults set by another
    // test.
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
    }
    std::string liveURL() const { return service.restBase() + "/live/1/index.m3u8?rate=300&cli=iphone"; }
    // The predicate never holds, so the loop runs for the whole time. Used to give an unwanted
    // second notification the chance to arrive before the counts are checked.
    static void spin(double seconds) {
        sys::RunLoop::main().runUntil([] { return false; }, seconds);
    }
    demo::Service service;
};

using testsupport::coloursDrawn;

TEST_F(MoviePlayerTest, PlaysTheLiveStreamIntoItsViewAndStopsOnce) {
    auto player = MoviePlayer::create();
    // Without controls the view's colours come from the video alone, which the exact count of one
    // colour after the stop relies on.
    player->setControlStyle(MoviePlayer::ControlStyle::None);
    player->view()->setFrame({0, 0, 320, 180});
    Recorder recorder(player);
    player->setContentURL(liveURL());

    player->play();
    EXPECT_EQ(recorder.total(), 0) << "nothing is posted from inside play()";
    // The state is already Playing although its notification has not been delivered yet.
    EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackState::Playing);

    ASSERT_TRUE(sys::RunLoop::main().runUntil(
        [&] { return (player->loadState() & MoviePlayer::LoadStatePlayable) != 0; }, 15))
        << player->lastError();
    EXPECT_EQ(player->loadState(), MoviePlayer::LoadStatePlayable | MoviePlayer::LoadStatePlaythroughOK);
    // The wait above ends as soon as the load state is right, which may be before its notification
    // was delivered. Draining the loop lets the recorder catch up.
    sys::RunLoop::main().runUntilIdle();
    EXPECT_GE(recorder.loadChanges, 1);
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return player->surface().frameCount() > 2; }, 10));
    EXPECT_GT(coloursDrawn(*player->view()), 8u) << "the drawn frame is blank";
    EXPECT_TRUE(recorder.finishes.empty());

    player->pause();
    player->play();
    sys::RunLoop::main().runUntilIdle();
    // play, pause and play make three changes. Only the first entry's value is checked, because
    // the pause and the second play share one loop turn and the pause may be read as Playing.
    ASSERT_GE(recorder.states.size(), 3u);
    EXPECT_EQ(recorder.states[0], MoviePlayer::PlaybackState::Playing);

    // Taken after the loop was drained, so the two stops below must add exactly one change between
    // them.
    int before = recorder.stateChanges;
    player->stop();
    player->stop();
    EXPECT_TRUE(recorder.finishes.empty()) << "the finish is posted after stop() returns";
    spin(1.5);   // libmpv's own end of the item arrives meanwhile and must not finish again
    EXPECT_EQ(recorder.stateChanges, before + 1);
    EXPECT_EQ(recorder.states.back(), MoviePlayer::PlaybackState::Stopped);
    ASSERT_EQ(recorder.finishes.size(), 1u);
    EXPECT_EQ(recorder.finishes[0], MoviePlayer::FinishReason::PlaybackEnded);
    EXPECT_EQ(player->loadState(), MoviePlayer::LoadStateUnknown);
    EXPECT_EQ(coloursDrawn(*player->view()), 1u) << "a stopped player shows no stale frame";

    // It plays again after a stop.
    player->play();
    // The stop set the load state back to Unknown, so the Playable bit seen here must come from
    // the new play() and cannot be left over.
    EXPECT_TRUE(sys::RunLoop::main().runUntil(
        [&] { return (player->loadState() & MoviePlayer::LoadStatePlayable) != 0; }, 15));
}

TEST_F(MoviePlayerTest, ReadingStateAndRenderingFramesNeverWaitForTheDecoder) {
    // A call that waits for libmpv's core while a frame is pending stalls for the video output:
    // the controls read the times on every draw and every frame is rendered on the main loop.
    auto player = MoviePlayer::create();
    player->view()->setFrame({0, 0, 320, 180});
    player->setContentURL(liveURL());
    player->play();
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return player->surface().frameCount() > 2; }, 15))
        << player->lastError();

    // The baseline is taken once frames are flowing, so any waits made while opening the stream do
    // not count. The same number is compared again at the end of the test.
    const uint64_t waits = player->decoderWaits();
    const uint64_t frames = player->surface().frameCount();
    double last = player->currentPlaybackTime(), advanced = 0;
    ASSERT_TRUE(sys::RunLoop::main().runUntil(
        [&] {
            // Only the forward steps are added up: a live stream may jump back when it is joined anew.
            double now = player->currentPlaybackTime();
            // For times 4.0, 4.1, 1.0 and 1.1 this adds 0.1, 0 and 0.1, giving 0.2, where last
            // minus first would give -2.9.
            advanced += std::max(0.0, now - last);
            last = now;
            (void)player->duration();
            (void)player->surface().frameImage().size();
            return player->surface().frameCount() >= frames + 15;
        },
        10));
    EXPECT_EQ(player->decoderWaits(), waits) << "a read or a render waited for the decoder";
    // Fifteen frames at 25 a second last about 0.6 s, so 0.3 leaves room for half of that to be
    // lost to a jump or uneven timing.
    EXPECT_GT(advanced, 0.3) << "the playback time follows the stream";
    EXPECT_EQ(player->surface().frameImage().pixelWidth(), 320) << "frames come at the stream's size";
    EXPECT_EQ(player->surface().frameImage().pixelHeight(), 180);
    EXPECT_NEAR(player->frameRate(), 25, 0.5);

    // A video on demand: its length arrives the same way, and a seek is only queued.
    player->setContentURL(service.restBase() + "/vod/vod1/index.m3u8");
    player->play();
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return player->duration() > 0; }, 15)) << player->lastError();
    EXPECT_NEAR(player->duration(), 10, 0.5);
    player->setCurrentPlaybackTime(5);
    EXPECT_TRUE(sys::RunLoop::main().runUntil([&] { return player->currentPlaybackTime() >= 5; }, 10));
    player->pause();
    player->stop();
    // Still the first baseline: changing the source, seeking, pausing and stopping must not have
    // waited either.
    EXPECT_EQ(player->decoderWaits(), waits);
}

TEST_F(MoviePlayerTest, FramesTurnWithTheViewInARenderedScreen) {
    // The live screen in full screen: the player's view turned a quarter inside a portrait parent.
    auto screen = std::make_shared<ui::View>(gfx::Rect{0, 0, 180, 320});
    screen->setBackgroundColor(gfx::Color::white());
    auto player = MoviePlayer::create();
    auto view = player->view();
    // Bounds and centre are set instead of the frame because the view is rotated. Its 320 by 180
    // turned about (90, 160) covers the 180 by 320 parent exactly.
    view->setBounds({0, 0, 320, 180});
    view->setCenter({90, 160});
    view->setTransform(gfx::AffineTransform::rotation(M_PI / 2));
    screen->addSubview(view);
    player->setContentURL(liveURL());
    player->play();
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return player->surface().frameCount() > 2; }, 15));

    gfx::Surface shot = ui::Renderer::renderToSurface(*screen, 1);
    // The loop does not run between the shot and this read, so no newly delivered frame can come
    // between the two pictures compared.
    const gfx::Image& frame = player->surface().frameImage();
    // The loop below uses x and y both as frame pixels and as view points, which holds only while
    // the frame is as wide as the view.
    ASSERT_EQ(frame.pixelWidth(), 320);
    int matched = 0, compared = 0;
    // Nine rows of sixteen points make 144 samples. The limit is 144 * 9 / 10 = 129 in whole
    // numbers, so at least 130 must match.
    for (int y = 10; y < 180; y += 20) {
        for (int x = 10; x < 320; x += 20) {
            // The added half takes the middle of the pixel, so the converted point does not fall
            // on the border between two pixels.
            gfx::Point p = view->convertPoint({x + 0.5, y + 0.5}, screen.get());
            gfx::Color drawn = shot.colorAtPoint(p), source = frame.colorAt(x, y);
            ++compared;
            // The comparison binds tighter than +=, so each point adds 1 or 0. The limit applies
            // to the three channel differences together, not to each one.
            matched += std::abs(drawn.r - source.r) + std::abs(drawn.g - source.g) + std::abs(drawn.b - source.b) < 0.15;
        }
    }
    EXPECT_GT(matched, compared * 9 / 10) << matched << " of " << compared << " points show the frame turned";
}

TEST_F(MoviePlayerTest, RefusesAddressesThatAreNotHttp) {
    // Besides other schemes the list has a scheme in capitals, a bare path, http with no host, and
    // httpx, which a mere test for a leading "http" would let through.
    const char* addresses[] = {"file:///etc/passwd", "FILE:///etc/passwd", "/etc/passwd", "rtmp://127.0.0.1/live",
                               "av://lavfi:testsrc", "http://", "", "httpx://127.0.0.1/a.m3u8"};
    for (const char* address : addresses) {
        auto player = MoviePlayer::create();
        Recorder recorder(player);
        player->setContentURL(address);
        player->play();
        EXPECT_TRUE(recorder.finishes.empty()) << address;
        sys::RunLoop::main().runUntilIdle();
        ASSERT_EQ(recorder.finishes.size(), 1u) << address;
        EXPECT_EQ(recorder.finishes[0], MoviePlayer::FinishReason::PlaybackError) << address;
        EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackState::Stopped) << address;
        // A refused address gives a finish without a state change, unlike a stop during playback,
        // which gives both.
        EXPECT_EQ(recorder.stateChanges, 0) << address;
        EXPECT_EQ(player->openedAddress(), "") << address << " reached the decoder";
    }
}

TEST_F(MoviePlayerTest, AnAddressWithSpacesAndQuotesIsOneArgument) {
    auto player = MoviePlayer::create();
    Recorder recorder(player);
    // In a command string the quotes and the semicolon would end the address and run "quit".
    const std::string odd = service.restBase() + "/live/none/a b \"c\" 'd';quit;show-text x.m3u8";
    player->setContentURL(odd);
    player->play();
    // The open is queued: the address is known once the decoder has answered it.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !player->openedAddress().empty(); }, 15));
    // The whole string must come back unchanged, with nothing split off, unescaped or cut at the
    // quotes.
    EXPECT_EQ(player->openedAddress(), odd);
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !recorder.finishes.empty(); }, 15));
    EXPECT_EQ(recorder.finishes[0], MoviePlayer::FinishReason::PlaybackError) << "the odd address does not exist";

    // The decoder is still there: nothing in the address quit it.
    player->setContentURL(liveURL());
    player->play();
    EXPECT_TRUE(sys::RunLoop::main().runUntil(
        [&] { return (player->loadState() & MoviePlayer::LoadStatePlayable) != 0; }, 15))
        << player->lastError();
}

TEST_F(MoviePlayerTest, AnUnreachableStreamFinishesWithAnError) {
    auto player = MoviePlayer::create();
    Recorder recorder(player);
    player->setContentURL(service.restBase() + "/live/77/index.m3u8");
    player->play();
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !recorder.finishes.empty(); }, 15));
    // The wait above returns at the first finish, so the count of one means something only after
    // more loop time.
    spin(0.3);
    ASSERT_EQ(recorder.finishes.size(), 1u);
    EXPECT_EQ(recorder.finishes[0], MoviePlayer::FinishReason::PlaybackError);
    EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackState::Stopped);
}

TEST_F(MoviePlayerTest, AFinishedVideoPostsEndedOnce) {
    auto player = MoviePlayer::create();
    Recorder recorder(player);
    player->setContentURL(service.restBase() + "/vod/vod1/index.m3u8");
    player->play();
    ASSERT_TRUE(sys::RunLoop::main().runUntil(
        [&] { return (player->loadState() & MoviePlayer::LoadStatePlayable) != 0; }, 15))
        << player->lastError();
    // The seek target is worked out from the duration, so that must be known first: 10 s gives
    // 9.5, but a duration still at 0 would give -0.5.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return player->duration() > 5; }, 5));
    player->setCurrentPlaybackTime(player->duration() - 0.5);
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !recorder.finishes.empty(); }, 15));
    player->stop();   // as the library's player does on finish: nothing more
    spin(0.5);
    ASSERT_EQ(recorder.finishes.size(), 1u);
    EXPECT_EQ(recorder.finishes[0], MoviePlayer::FinishReason::PlaybackEnded);
    EXPECT_EQ(recorder.states.back(), MoviePlayer::PlaybackState::Stopped);
}

TEST_F(MoviePlayerTest, ASlowSegmentStallsAndPlaybackGoesOn) {
    // The fourth segment of the video (6 s in) comes 10 s late.
    sys::HttpRequest fault;
    // Segments are counted from 0, so 3.ts is the fourth; at 6 s in, each one lasts 2 s.
    fault.url = service.restBase() + "/demo/fault?path=/vod/vod1/3.ts&delay=10";
    // The request is made synchronously, so the delay is in place before the player asks for its
    // first segment.
    ASSERT_EQ(sys::Http::shared().perform(fault).status, 200);

    auto player = MoviePlayer::create();
    std::vector<unsigned> loadStates;
    auto owner = std::make_shared<int>();
    sys::NotificationCenter::defaultCenter().addObserver(
        owner, MoviePlayer::kLoadStateDidChangeNotification, player.get(),
        [&](const sys::Notification&) { loadStates.push_back(player->loadState()); });
    player->setContentURL(service.restBase() + "/vod/vod1/index.m3u8");
    player->play();
    const unsigned playing = MoviePlayer::LoadStatePlayable | MoviePlayer::LoadStatePlaythroughOK;
    // A stall keeps the Playable bit and swaps PlaythroughOK for Stalled, so whole masks are
    // compared here, not single bits.
    const unsigned stalled = MoviePlayer::LoadStatePlayable | MoviePlayer::LoadStateStalled;
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !loadStates.empty() && loadStates.back() == stalled; }, 20))
        << "no stall seen";
    EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackState::Playing) << "a stall is not a pause";
    // The list is known to end in stalled here, so back() is valid and this waits for a new entry.
    // The 20 s limit outlasts the 10 s delay.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return loadStates.back() == playing; }, 20));
    const std::vector<unsigned> expected = {playing, stalled, playing};
    // The exact list also rules out repeated notifications for an unchanged load state.
    EXPECT_EQ(loadStates, expected);
}

TEST_F(MoviePlayerTest, ADestroyedPlayerPostsNothingMore) {
    auto player = MoviePlayer::create();
    Recorder recorder(player);
    player->setContentURL(liveURL());
    player->play();
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return player->surface().frameCount() > 0; }, 15));
    int seen = recorder.total();
    player->pause();   // its notification is still waiting on the main loop
    std::weak_ptr<MoviePlayer> weak = player;
    // This was the only strong reference, so the player must die here even with its notification
    // queued. From now on the recorder's raw pointer dangles, and a late state callback would read
    // a destroyed player.
    player.reset();
    EXPECT_TRUE(weak.expired());
    spin(1);
    EXPECT_EQ(recorder.total(), seen);
}

}  // namespace
