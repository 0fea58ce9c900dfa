// The full-screen player over the library: every way playback finishes closes it once and the
// library shows again in portrait.
#include "LibraryScreenFixture.h"

#include "app/library/VideoPlayerViewController.h"
#include "sys/Http.h"
#include "sys/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/DeviceOrientation.h"
#include "support/TestEnvironment.h"

namespace {

using namespace libraryscreen;
using namespace orv;

// Counts how often the library is shown. The override still calls the base method, so the screen
// behaves as usual while it is being counted.
class CountingLibrary : public ChannelListViewController {
public:
    void viewWillAppear(bool animated) override {
        ++showings;
        ChannelListViewController::viewWillAppear(animated);
    }
    int showings = 0;
};

class PlayerTest : public LibraryScreenTest {
protected:
    // The base SetUp comes first because it provides the window. The counting library then takes
    // the place of the plain screen, advance(0) lets its first showing happen, and the counter is
    // cleared so that the tests count returns from the player alone.
    void SetUp() override {
        LibraryScreenTest::SetUp();
        counting = std::make_shared<CountingLibrary>();
        counting->setTitle("TivoraOrvaline视频");
        navigation = TivoraNavgationController::initWithRootViewController(counting);
        window->setRootViewController(navigation);
        advance(0);
        counting->showings = 0;
    }
    // The test's own reference is dropped before the base class takes its surroundings down.
    void TearDown() override {
        counting.reset();
        LibraryScreenTest::TearDown();
    }
    // Plays the address and returns an owning pointer to the player, or null when nothing or
    // something else is presented. The caller must release that pointer before expecting the
    // player to be destroyed.
    std::shared_ptr<VideoPlayerViewController> present(const std::string& url) {
        counting->playVideo(url);
        // The stack presents for its screens.
        auto* shown = dynamic_cast<VideoPlayerViewController*>(navigation->presentedViewController());
        return shown ? shown->weakSelf<VideoPlayerViewController>().lock() : nullptr;
    }
    std::shared_ptr<CountingLibrary> counting;
};

// A refused address needs no further step: the player is presented, then finishes by itself. The
// other two cases are ended by hand. All three must lead to one dismissal, one showing of the
// library and a destroyed player.
TEST_F(PlayerTest, EachWayOfFinishingDismissesOnceAndTheLibraryShowsOnce) {
    enum Finish { kRefused, kDone, kEnded };
    struct Case {
        const char* name;
        const char* url;
        Finish finish;
    };
    const Case cases[] = {{"refused address", "ftp://127.0.0.1/video.mp4", kRefused},
                          {"Done", "/video.m3u8", kDone},
                          {"played to its end", "/video.m3u8", kEnded}};
    // Posts the notification of a normal end in the movie's name, since a stream that stays
    // loading cannot reach its end.
    auto finishOf = [](const ui::MoviePlayer* sender) {
        sys::UserInfo info;
        info[ui::MoviePlayer::kPlaybackDidFinishReasonUserInfoKey] = ui::MoviePlayer::FinishReason::PlaybackEnded;
        sys::NotificationCenter::defaultCenter().post(ui::MoviePlayer::kPlaybackDidFinishNotification, sender, info);
    };
    for (const auto& c : cases) {
        counting->showings = 0;
        // A path goes to the port that never answers: the stream stays loading, and no failure of
        // its own can finish the player before the case does.
        auto player = present(c.url[0] == '/' ? port.base() + c.url : std::string(c.url));
        ASSERT_TRUE(player) << c.name;
        EXPECT_TRUE(player->isViewLoaded()) << c.name;
        // Nothing of the status bar lies over the player's Done control.
        EXPECT_TRUE(ui::Application::shared().statusBarHidden()) << c.name;
        // This reference keeps the movie alive after its controller is gone, so that its state can
        // be read and a late notification sent in its name.
        auto movie = player->moviePlayer();
        if (c.finish == kDone) movie->exitFullscreen();
        if (c.finish == kEnded) finishOf(movie.get());
        // The weak pointer watches the player without holding it. The reset that follows matters,
        // since the test's own pointer would otherwise keep it alive.
        std::weak_ptr<VideoPlayerViewController> gone = player;
        player.reset();
        advance(1);
        EXPECT_EQ(navigation->presentedViewController(), nullptr) << c.name;
        EXPECT_EQ(counting->showings, 1) << c.name;
        EXPECT_TRUE(gone.expired()) << c.name;
        EXPECT_EQ(movie->playbackState(), ui::MoviePlayer::PlaybackState::Stopped) << c.name;
        EXPECT_EQ(counting->interfaceOrientation(), ui::InterfaceOrientation::Portrait) << c.name;
        EXPECT_FALSE(ui::Application::shared().statusBarHidden()) << c.name;
        finishOf(movie.get());   // no longer observed
        advance(1);
        EXPECT_EQ(counting->showings, 1) << c.name << ": never a second dismissal";
    }
}

// The device is turned through all four positions while the player is up. The player follows the
// two landscapes and ignores the others, and the library underneath stays in portrait throughout.
TEST_F(PlayerTest, TheShownPlayerTurnsOnlyBetweenTheLandscapes) {
    auto player = present(port.base() + "/video.m3u8");   // stays loading: nothing ends it early
    ASSERT_TRUE(player);
    advance(1);
    ASSERT_EQ(navigation->presentedViewController(), player.get());
    EXPECT_TRUE(ui::isLandscape(player->interfaceOrientation()));
    auto& device = ui::DeviceOrientation::current();
    struct Step {
        ui::DeviceOrientationValue device;
        ui::InterfaceOrientation shown;
    };
    // Device and interface name the landscapes from opposite sides, so LandscapeLeft on the device
    // shows as LandscapeRight. The steps build on one another: each upright position expects the
    // landscape of the step before it.
    const Step steps[] = {{ui::DeviceOrientationValue::LandscapeLeft, ui::InterfaceOrientation::LandscapeRight},
                          {ui::DeviceOrientationValue::Portrait, ui::InterfaceOrientation::LandscapeRight},
                          {ui::DeviceOrientationValue::LandscapeRight, ui::InterfaceOrientation::LandscapeLeft},
                          {ui::DeviceOrientationValue::PortraitUpsideDown, ui::InterfaceOrientation::LandscapeLeft}};
    for (const auto& step : steps) {
        device.setOrientation(step.device);
        advance(0.5);
        EXPECT_EQ(player->interfaceOrientation(), step.shown) << int(step.device);
        EXPECT_EQ(counting->interfaceOrientation(), ui::InterfaceOrientation::Portrait) << int(step.device);
    }
    // The device is upright before the player closes, which also leaves the shared orientation in
    // portrait for later tests.
    device.setOrientation(ui::DeviceOrientationValue::Portrait);
    player->moviePlayer()->exitFullscreen();
    player.reset();
    advance(1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(counting->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
}

TEST_F(PlayerTest, NoAddressPresentsNothingAndThePlayerTurnsOnlyBetweenLandscapes) {
    counting->playVideo(std::nullopt);
    counting->showMediaDetail(std::make_shared<ListPageSportTypeMediaEntity>());   // no mpurl
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // This player is never presented; it is asked for its orientation answers alone.
    VideoPlayerViewController player;
    EXPECT_EQ(player.supportedInterfaceOrientations(), unsigned(ui::InterfaceOrientationMaskLandscape));
    EXPECT_FALSE(player.shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    EXPECT_TRUE(player.shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_FALSE(counting->shouldAutorotate());
}

TEST_F(PlayerTest, AFetchThatFailsGivesNoAddress) {
    // The scale is static, so it is saved here and put back at the end. The checks between are
    // EXPECTs, because a failing ASSERT would return before the scale is restored.
    const double scale = sys::Http::timeoutScale();
    sys::Http::setTimeoutScale(0.02);   // ten seconds become a fifth of one
    // Two ways of failing are covered: a free port has no listener and refuses at once, while the
    // fixture's port does not answer and runs into the timeout.
    EXPECT_FALSE(ChannelListViewController::getPlayingURLStringWithMpurlString(
        "http://127.0.0.1:" + std::to_string(test::freePort()) + "/play/v1.json"))
        << "refused";
    EXPECT_FALSE(ChannelListViewController::getPlayingURLStringWithMpurlString(port.base() + "/play/v1.json"))
        << "timed out";
    sys::Http::setTimeoutScale(scale);
}

}  // namespace
