#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/live/ChannelMenu.h"
#include "app/live/MainViewController.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/service/ChannelEntity.h"
#include "app/shell/TivoraNavgationController.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/DrawerController.h"
#include "ui/Label.h"
#include "ui/MoviePlayer.h"
#include "ui/MoviePlayerTestSeam.h"
#include "app/live/PlayerView.h"
#include "unit/votes/VoteFixture.h"

namespace livescreen {

// The drawer's left side as the screen sees it: it only notes what it is asked.
class StandInMenu : public ui::ViewController, public orv::ChannelMenu {
public:
    void requestChannelInfoWithSourceType(int sourceType) override { asked.push_back(sourceType); }
    std::vector<int> asked;
};

// A request owner that keeps what it is asked instead of sending it.
class RecordingDistribute : public orv::DistributeBase {
public:
    void askInfoWithRequestEntity(const std::shared_ptr<orv::BaseRequestEntity>& request) override {
        asked.push_back(request);
    }
    std::vector<std::shared_ptr<orv::BaseRequestEntity>> asked;
};

inline std::shared_ptr<orv::ChannelEntity> channel(const char* cid, const char* name, const char* type,
                                                   const std::string& address) {
    auto c = std::make_shared<orv::ChannelEntity>();
    c->setCid(cid);
    c->setName(name);
    c->setChannelType(type);
    c->setUrladdr(address);
    return c;
}

// Whether a label under view shows exactly text.
inline bool shows(const ui::View& view, const std::string& text) {
    if (auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text && !label->hidden()) return true;
    for (const auto& sub : view.subviews())
        if (!sub->hidden() && shows(*sub, text)) return true;
    return false;
}

// A picked channel's screen as the menu makes it: a new screen given its channel before its view
// loads, in a new navigation stack, made the drawer's centre. Requests go to a port that never
// answers; the network is pinned.
class LiveScreenTest : public votes::VoteTest {
protected:
    void SetUp() override {
        VoteTest::SetUp();
        sys::Settings::shared().set("rest-host", silent.base());
        sys::Settings::shared().set("audio", "none");
        sys::Reachability::setOverride(2);
    }
    void TearDown() override {
        if (drawer) drawer->closeSide(false);
        window->setRootViewController(nullptr);
        screen.reset();
        nav.reset();
        drawer.reset();
        sys::RunLoop::main().runUntilIdle();
        sys::Reachability::setOverride(std::nullopt);
        sys::Settings::shared().set("audio", "");
        VoteTest::TearDown();
    }
    void show(std::shared_ptr<orv::ChannelEntity> picked, const shell::ScreenKind& kind = shell::kTallRetina) {
        use(kind);
        screen = orv::MainViewController::init();
        screen->setMChannelEntity(std::move(picked));
        nav = orv::TivoraNavgationController::initWithRootViewController(screen);
        drawer = std::make_shared<ui::DrawerController>(nav, menu);
        window->setRootViewController(drawer);
        advance(0.5);
    }
    std::string playUrl() const { return screen->mPlayerView()->moviePlayer()->contentURL(); }
    bool playing() const { return screen->mPlayerView()->playerReport().has_value(); }
    void setNetwork(int status) {
        sys::Reachability::setOverride(status);
        advance(0.1);
    }
    // The alert over the window (inside its backdrop).
    ui::AlertView* alert() const {
        for (const auto& backdrop : window->subviews())
            for (const auto& v : backdrop->subviews())
                if (auto* a = dynamic_cast<ui::AlertView*>(v.get())) return a;
        return nullptr;
    }

    // The streams are at the silent port: a real decoder waits there without an answer.
    std::shared_ptr<orv::ChannelEntity> television() const {
        return channel("1", "青岚体育一台", "tv", silent.base() + "/live/1.m3u8?k=1");
    }
    std::shared_ptr<orv::ChannelEntity> radio() const {
        return channel("4", "青岚之声", "radio", silent.base() + "/live/4.m3u8?k=4");
    }
    // The television player plays without a decoder; call before the first play tap.
    void standInPlayer() { ui::MoviePlayerTestSeam::makeStandIn(*screen->mPlayerView()->moviePlayer()); }

    testsupport::SilentServer silent;
    std::shared_ptr<StandInMenu> menu = std::make_shared<StandInMenu>();
    std::shared_ptr<orv::MainViewController> screen;
    std::shared_ptr<orv::TivoraNavgationController> nav;
    std::shared_ptr<ui::DrawerController> drawer;
};

}  // namespace livescreen
