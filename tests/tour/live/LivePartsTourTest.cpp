/*
 * Drives the cover, player and radio panel together in a headless app, without the full live
 * screen. The harness asks a demo service for channels, hands them to the cover and the panel, and
 * reacts to taps and notifications by starting playback, turning the view or changing its caption.
 * A scripted tour supplies the taps and takes the shots. The test then compares regions of those
 * shots and reads the harness's views, which the delegate keeps alive. The service must be running
 * and the settings pointed at it before the app starts, since the harness sends its request as
 * soon as its view loads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/DemoOverHttp.h"
#include "Service.h"
#include "app/live/CoverView.h"
#include "app/live/CoverViewDelegate.h"
#include "app/live/PlayerControlView.h"
#include "app/live/PlayerView.h"
#include "app/live/RadioView.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "gfx/ImageCodec.h"
#include "host/HeadlessHost.h"
#include "sys/Files.h"
#include "sys/NotificationCenter.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/MoviePlayer.h"
#include "ui/Screen.h"
#include "ui/VideoSurfaceView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using namespace orv;

namespace {

// A small stand-in for the live screen: the cover over the player, the radio panel below, and a
// caption that says what the harness has seen. It asks for the channel list and uses channel 1
// for the picture and channel 4 for the radio, plays on the cover's play tap and turns itself on
// the player's full-screen requests.
class Harness : public ui::ViewController, public CoverViewDelegate, public RequestDelegate {
public:
    std::string className() const override { return "LivePartsHarness"; }
    void viewDidLoad() override {
        auto root = view();
        root->setBackgroundColor(gfx::Color::rgb(24, 24, 28));
        player = PlayerView::init();
        // Added before the cover, so it lies beneath it. Hiding the cover is then enough to reveal
        // the picture.
        root->addSubview(player);
        cover = CoverView::init();
        // The harness owns the cover, so the cover is given only a weak reference back; two strong
        // ones would keep both alive for good.
        cover->setMCoverViewDelegate(weakSelf<Harness>());
        root->addSubview(cover);
        // The panel is placed through this container, whose top at y 200 is also where the test's
        // full-screen comparison begins.
        panelArea = std::make_shared<ui::View>(gfx::Rect{0, 200, 320, RadioView::kHeight});
        panel = RadioView::init();
        panelArea->addSubview(panel);
        root->addSubview(panelArea);
        caption = std::make_shared<ui::Label>(gfx::Rect{10, 500, 300, 30});
        caption->setTextColor(gfx::Color::white());
        caption->setText("竖屏");
        root->addSubview(caption);

        // Sent once the cover and panel exist, because the answer is loaded straight into both.
        auto request = DistributeBase::createBaseRequestWithRequestType(3, 2, weakSelf<Harness>());
        owner->askInfoWithRequestEntity(request);
        auto& center = sys::NotificationCenter::defaultCenter();
        center.addObserver(weakSelf<Harness>(), PlayerView::kLandOritationNotification, nullptr,
                           [weak = weakSelf<Harness>()](const sys::Notification& n) {
                               // The closure holds the harness weakly, so a notification that
                               // arrives after it is gone does nothing.
                               if (auto self = weak.lock()) self->turn(n);
                           });
        center.addObserver(weakSelf<Harness>(), ui::MoviePlayer::kLoadStateDidChangeNotification, nullptr,
                           [weak = weakSelf<Harness>()](const sys::Notification&) {
                               if (auto self = weak.lock()) self->loadStateChanged();
                           });
    }
    void RequestFinish(std::shared_ptr<RequestEntity> result) override {
        auto list = std::dynamic_pointer_cast<ChannelEntity>(result->RReturnObj());
        // The cast gives null for an answer of another type or for none, and the views then keep
        // what they had.
        if (!list) return;
        for (const auto& c : list->channelList()) {
            // Ids are compared as text. The entries are kept as members because the play tap needs
            // the channel later; either may be missing, so each is checked before it is loaded.
            if (c->cid() == "1") tv = c;
            if (c->cid() == "4") radio = c;
        }
        if (tv) cover->loadData(2, tv);
        if (radio) panel->loadData(2, radio);
    }
    // The item passed in is ignored: tv is the channel the cover was loaded with, so it is the one
    // to play.
    void coverPlayButtonClick(std::shared_ptr<ChannelItemEntity>) override {
        cover->setHidden(true);
        player->playLive(tv);
    }
    // Differs from RequestFinish above only in its first letter and its argument, so take care
    // which one is edited. This one copies the cover's title to the playing bar, and the test
    // checks that the two are equal.
    void requestFinish(std::shared_ptr<ChannelItemEntity>) override {
        player->mPlayerControlView()->setTitel(cover->titleLable()->text());
        caption->setText("节目已更新");
    }
    void loadStateChanged() {
        // The load state is a set of flags, so one bit is tested and the others may be set as
        // well. The player can still be missing when the notification comes, hence the check
        // first.
        if (player->moviePlayer() && (player->moviePlayer()->loadState() & ui::MoviePlayer::LoadStatePlaythroughOK))
            caption->setText("正在播放");
    }
    void turn(const sys::Notification& n) {
        gfx::Rect screen = ui::Screen::mainScreen().bounds();
        bool full = PlayerView::isFullScreenRequest(n);
        auto root = view();
        // Width and height are swapped for full screen: a 320 by 568 window gives a 568 by 320
        // root, which fills the window again after the quarter turn. Going back restores both
        // bounds and transform; resetting one alone would leave the view misplaced.
        root->setBounds(full ? gfx::Rect{0, 0, screen.height(), screen.width()} : screen);
        root->setTransform(full ? gfx::AffineTransform::rotation(M_PI / 2) : gfx::AffineTransform());
        // Told only after the root has its new size, so that a layout based on the root sees the
        // final bounds.
        player->landOrientationDidChange(n);
        if (full) {
            // The player normally lies at the bottom, so it has to be raised to cover the panel
            // and caption. The other branch sends it back down so that the cover can lie over it
            // again.
            root->bringSubviewToFront(player.get());
            caption->setText("全屏");
        } else {
            root->sendSubviewToBack(player.get());
            caption->setText("竖屏");
        }
    }

    std::shared_ptr<DistributeBase> owner = std::make_shared<DistributeBase>();
    std::shared_ptr<PlayerView> player;
    std::shared_ptr<CoverView> cover;
    std::shared_ptr<ui::View> panelArea;
    std::shared_ptr<RadioView> panel;
    std::shared_ptr<ui::Label> caption;
    std::shared_ptr<ChannelEntity> tv, radio;
};

class Delegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions&) override {
        // The compared regions start at the very top of the window, so the bar is kept out of
        // them.
        app.setStatusBarHidden(true);
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        harness = std::make_shared<Harness>();
        window->setRootViewController(harness);
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Harness> harness;
};

// Share of sampled pixels of a region that differ between two shots.
double changed(const gfx::Image& a, const gfx::Image& b, gfx::Rect points) {
    int differing = 0, sampled = 0;
    // One sample every 4 points each way is enough for a share: the 320 by 140 region gives 80 by
    // 35, or 2800 samples.
    for (double y = points.y(); y < points.y() + points.height(); y += 4) {
        for (double x = points.x(); x < points.x() + points.width(); x += 4) {
            auto p = a.colorAt(int(2 * x), int(2 * y));
            auto q = b.colorAt(int(2 * x), int(2 * y));
            ++sampled;
            // The three channel differences are added up, and small ones are let pass so that
            // slight noise does not count as change. A shift of 0.05 in two channels stays at the
            // limit, while black against white gives 3.
            if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.1) ++differing;
        }
    }
    // A region without area has no samples and counts as unchanged, which avoids a division by
    // zero.
    return sampled ? double(differing) / sampled : 0;
}

TEST(LivePartsTour, CoverRadioPanelPlayingBarAndFullScreen) {
    demo::Service service;
    auto error = service.start();
    ASSERT_FALSE(error) << *error;
    demotest::pointSettingsAt(service);
    sys::Reachability::setOverride(2);

    std::string tour = std::string(ORV_SOURCE_DIR) + "/tests/tour/tours/live-parts.tour";
    // Kept with the build so the pictures can be looked at after the run.
    std::string out = std::string(ORV_BINARY_DIR) + "/test-artefacts/tour_live";
    sys::Files::makeDirectories(out);
    auto delegate = std::make_shared<Delegate>();
    auto result = host::HeadlessHost::play(delegate, tour, out);
    ASSERT_TRUE(result.ok) << result.message;

    auto& harness = *delegate->harness;
    EXPECT_FALSE(harness.cover->titleLable()->text().empty());
    EXPECT_EQ(harness.player->mPlayerControlView()->titleLable()->text(), harness.cover->titleLable()->text());
    // Counts frames that reached the surface, so a player that merely claims to be playing does
    // not pass.
    EXPECT_GT(harness.player->moviePlayer()->surface().frameCount(), 0u);

    auto coverShot = gfx::ImageCodec::decodeFile(out + "/cover-and-radio.png");
    auto playing = gfx::ImageCodec::decodeFile(out + "/playing.png");
    ASSERT_TRUE(coverShot && playing);
    // Above the bar, the picture has taken the cover's place.
    EXPECT_GT(changed(*coverShot, *playing, {0, 0, 320, 140}), 0.5) << "the player area still shows the cover";
    auto full = gfx::ImageCodec::decodeFile(out + "/fullscreen.png");
    ASSERT_TRUE(full);
    // The region starts where the radio panel does. More than half of its samples must differ,
    // which a small overlay could not bring about.
    EXPECT_GT(changed(*coverShot, *full, {0, 200, 320, 280}), 0.5) << "in full screen the picture covers the radio panel";
    for (const char* shot : {"bar-gone.png", "back.png"}) EXPECT_TRUE(sys::Files::exists(out + "/" + shot)) << shot;
    sys::Reachability::setOverride(std::nullopt);
}

}  // namespace
