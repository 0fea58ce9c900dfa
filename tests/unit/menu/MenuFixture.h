#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../comments/SilentServer.h"
#include "../shell/ShellFixture.h"
#include "app/live/FaceToolBar.h"
#include "app/live/LiveChannelScreen.h"
#include "app/menu/MXLeftSideViewController.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelEntity.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/FilePath.h"
#include "app/utility/ModelessAlert.h"
#include "app/utility/TivPrompt.h"
#include "sys/Files.h"
#include "sys/Json.h"
#include "sys/Settings.h"
#include "ui/DrawerController.h"
#include "ui/Label.h"

namespace menu {

// Stands in for the live screen: it writes down what the menu tells it.
class RecordingScreen : public ui::ViewController, public orv::LiveChannelScreen {
public:
    std::string className() const override { return "RecordingScreen"; }
    void setMChannelEntity(std::shared_ptr<orv::ChannelEntity> channel) override {
        calls.push_back("set " + (channel ? channel->cid().value_or("?") : std::string("none")));
        channel_ = std::move(channel);
    }
    std::shared_ptr<orv::ChannelEntity> mChannelEntity() const override { return channel_; }
    void ReloadData() override {
        calls.push_back("reload");
        if (onReload) onReload();
    }
    void requestFailed() override { calls.push_back("failed"); }
    std::shared_ptr<orv::FaceToolBar> mFaceToolBar() const override {
        const_cast<RecordingScreen*>(this)->calls.push_back("toolbar");
        return nullptr;
    }
    std::vector<std::string> calls;
    std::function<void()> onReload;

private:
    std::shared_ptr<orv::ChannelEntity> channel_;
};

// Channels "c0".."cN-1" named "Channel N"; the types given, "tv" for the rest.
inline std::shared_ptr<orv::ChannelEntity> channelList(int count, std::vector<std::string> types = {}) {
    sys::Json content = sys::Json::array();
    for (int i = 0; i < count; ++i)
        content.push_back({{"id", "c" + std::to_string(i)},
                           {"name", "Channel " + std::to_string(i)},
                           {"type", i < int(types.size()) ? types[i] : std::string("tv")}});
    auto answer = std::make_shared<orv::ChannelEntity>();
    answer->loadFromDic(sys::Json{{"content", content}});
    return answer;
}

inline std::shared_ptr<orv::RequestEntity> result(int state, int sourceType,
                                                  std::shared_ptr<orv::ChannelEntity> answer = nullptr) {
    auto request = std::make_shared<orv::DataCenterRequestEntity>();
    request->setRequestType(3);
    request->setRequestSourceType(sourceType);
    auto r = std::make_shared<orv::RequestEntity>();
    r->setRRequestState(state);
    r->setRRequestType(3);
    r->setRUserInfo(request);
    r->setRReturnObj(std::move(answer));
    return r;
}

// Requests go to a port that never answers. Without a host they would fail on the network
// thread, and their toasts and retries would land at whatever moment that thread picks, in this
// test or the next one the process runs.
class SilentHostsTest : public shell::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        sys::Settings::shared().set("rest-host", silent.base());
        sys::Settings::shared().set("list-host", silent.base());
    }
    void TearDown() override {
        ShellTest::TearDown();
        sys::Settings::shared().set("rest-host", "");
        sys::Settings::shared().set("list-host", "");
    }

    comments::SilentServer silent;
};

// The drawer with a recording screen in the centre and the menu on the left; its start-up
// requests stay in flight. No channel list is cached, so the cache read misses.
class MenuTest : public SilentHostsTest {
protected:
    void SetUp() override {
        SilentHostsTest::SetUp();
        if (auto cached = orv::FilePath::defaultPath().getChannelListPath()) sys::Files::remove(*cached);
        screen = std::make_shared<RecordingScreen>();
        menu = orv::MXLeftSideViewController::init();
        drawer = std::make_shared<ui::DrawerController>(orv::TivoraNavgationController::initWithRootViewController(screen), menu);
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        advance(ui::DrawerController::leftLoadDelay + 0.01);
        clearToasts();
        screen->calls.clear();
    }
    void TearDown() override {
        // The application's windows must go before the process's statics do.
        ui::Application::shared().reset();
        SilentHostsTest::TearDown();
    }
    void clearToasts() { advance(orv::TivPrompt::kShowSeconds + 1); }
    std::string toast() const {
        auto alert = orv::TivPrompt::sharedInstance()->modeAlert();
        return alert && alert->superview() ? alert->textView()->text() : "";
    }
    // What the menu presented (over the whole drawer).
    ui::ViewController* presentedTop() const {
        auto* stack = dynamic_cast<ui::NavigationController*>(drawer->presentedViewController());
        return stack ? stack->topViewController() : nullptr;
    }
    ui::ViewController* top() const {
        auto* stack = dynamic_cast<ui::NavigationController*>(drawer->centerViewController());
        return stack ? stack->topViewController() : nullptr;
    }
    void pick(int row, int section = 1) {
        menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), ui::IndexPath::forRow(row, section));
        sys::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<RecordingScreen> screen;
    std::shared_ptr<orv::MXLeftSideViewController> menu;
    std::shared_ptr<ui::DrawerController> drawer;
};

}  // namespace menu
