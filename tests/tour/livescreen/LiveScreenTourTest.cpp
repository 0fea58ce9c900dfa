// The live screen's tours under the drawer with the stand-in menu, against the demo service with
// the real decoder; the pictures are kept with the build.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Service.h"
#include "app/live/MainViewController.h"
#include "app/live/PlayerView.h"
#include "gfx/ImageCodec.h"
#include "host/HeadlessHost.h"
#include "support/LiveScreenPick.h"
#include "sys/Files.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/MoviePlayer.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

class Delegate : public ui::ApplicationDelegate {
public:
    explicit Delegate(std::shared_ptr<orv::ChannelEntity> channel) : channel_(std::move(channel)) {}
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        // drawer is still empty at this point and is filled by this call, so it has to come before
        // the drawer becomes the window's root.
        screen = standin::pick(drawer, channel_);
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::DrawerController> drawer;
    std::shared_ptr<orv::MainViewController> screen;

private:
    std::shared_ptr<orv::ChannelEntity> channel_;
};

// Distinct colours in a rectangle of window points (a picture has many, a plain panel few).
size_t colours(const gfx::Image& shot, gfx::Rect points) {
    double s = shot.scale();
    // Colours are compared by their exact pixel value, so two shades one step apart count as two.
    // This makes the count high for a video frame, and repeatable for a cover that is drawn the
    // same way twice.
    std::set<uint32_t> seen;
    // The rectangle is scaled to pixels and every second one is read: at scale 2, the 320 by 180
    // player area gives 320 by 180 samples.
    for (int y = int(points.y() * s); y < int(points.maxY() * s); y += 2)
        for (int x = int(points.x() * s); x < int(points.maxX() * s); x += 2) seen.insert(shot.pixelAt(x, y));
    return seen.size();
}

class LiveScreenTour : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = service.start();
        // A fatal failure in SetUp makes Google Test skip the test body, so no tour runs without a
        // service.
        ASSERT_FALSE(error) << *error;
        sys::Settings::shared().set("rest-host", service.restBase());
        sys::Settings::shared().set("stat-host", service.statBase());
        sys::Reachability::setOverride(2);
    }
    // Runs even when the test stopped at a failed assertion, so the override does not leak into
    // the next test.
    void TearDown() override { sys::Reachability::setOverride(std::nullopt); }
    std::shared_ptr<Delegate> play(const std::string& id, const std::string& tour, const std::string& folder) {
        // Kept in the fixture because shot() reads from it, so play() has to come first.
        out = std::string(ORV_BINARY_DIR) + "/test-artefacts/" + folder;
        sys::Files::makeDirectories(out);
        // The channel is fetched from the running service before the app starts, so the screen
        // opens with a real list entry.
        auto delegate = std::make_shared<Delegate>(standin::channelFromList(service.restBase(), id));
        auto result = host::HeadlessHost::play(delegate, std::string(ORV_SOURCE_DIR) + "/tests/tour/tours/" + tour, out);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the delegate.
        EXPECT_TRUE(result.ok) << result.message;
        return delegate;
    }
    gfx::Image shot(const std::string& name) {
        auto image = gfx::ImageCodec::decodeFile(out + "/" + name + ".png", 2);
        EXPECT_TRUE(image) << name;
        // A missing shot is recorded as a failure above, and a blank picture of the same size lets
        // the remaining checks go on.
        return image ? *image : gfx::Image::blank(640, 1136, 2);
    }
    size_t hbuffers() {
        size_t n = 0;
        // A copy, so the loop counts over one fixed state of the log.
        auto log = service.log();
        // The comparison is made first, and its result is added as 0 or 1.
        for (const auto& entry : log["stat"]) n += entry["path"] == "/stat/ecom_mobile/hbuffer";
        return n;
    }

    demo::Service service;
    std::string out;
};

TEST_F(LiveScreenTour, CoverAlertPlayingFullScreenAndTheCoverAfterALoss) {
    auto delegate = play("1", "live-screen.tour", "tour_live_screen");
    gfx::Rect player{0, 64, 320, 180};
    size_t cover = colours(shot("live-cover"), player);
    EXPECT_GT(colours(shot("live-playing"), player), cover) << "a video frame in the player area";
    // The turned picture covers the window: the band under the player area is picture too.
    EXPECT_GT(colours(shot("live-full-screen"), {0, 300, 320, 200}), 20u);
    // The same count as before playing means the cover is back with no video frame left showing.
    EXPECT_EQ(colours(shot("live-cover-after-loss"), player), cover);
    // These two are only opened and decoded, to show that the tour took them.
    for (const char* name : {"live-cellular-alert", "live-cover-after-stop"}) shot(name);
    // Off for good behind the cover after network wifi, background and foreground.
    auto& movie = *delegate->screen->mPlayerView()->moviePlayer();
    // An empty address is the stronger sign: a player that was merely paused would still hold its
    // stream.
    EXPECT_TRUE(movie.contentURL().empty());
    EXPECT_NE(movie.playbackState(), ui::MoviePlayer::PlaybackState::Playing);
    EXPECT_EQ(delegate->screen->orientation(), "0");
}

TEST_F(LiveScreenTour, TheRadioPlaysAtOnceAndAgainAfterTheNetworkReturns) {
    sys::Settings::shared().set("audio", "none");
    auto delegate = play("4", "live-radio.tour", "tour_live_radio");
    shot("radio-playing");
    shot("radio-back");
    EXPECT_TRUE(delegate->screen->mPlayerView()->playerReport().has_value());
    // One report comes from the first start, so a second is needed to show that the stream was
    // opened again. More are allowed, since it may buffer more than once.
    EXPECT_GE(hbuffers(), 2u) << "the stream buffered again after the network came back";
}

}  // namespace
