/*
 * Puts the library screen in a window on a manual clock and lets a test play the server. Requests
 * go to a local port that stays silent, while the test builds records from JSON text, wraps them
 * in a result and hands them to the screen's distribute object through RequestFinish. Time moves
 * only through advance, which also runs the main loop. The clock, the settings, the main screen
 * and the application are shared by the process, so SetUp must put them in place before the screen
 * is built, and TearDown lets go of the screen before it restores the clock.
 */
#pragma once
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/library/ChannelListDistribute.h"
#include "app/library/ChannelListViewController.h"
#include "app/network/RequestEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/ListPageSportTypeEntity.h"
#include "app/shell/TivoraNavgationController.h"
#include "sys/Clock.h"
#include "sys/Json.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace libraryscreen {

// A port that accepts connections and never answers: requests stay in flight for the whole test,
// so only the results a test feeds by hand reach the screen.
class SilentPort {
public:
    // Nothing here calls accept: the kernel completes connections into the backlog of 64, so a
    // client connects, sends and then waits.
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel for any free one;
        // getsockname below reads back which it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 64);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Sets order plus two groups. Row 1 is "football" under cate and "local" under region, which the
// tests rely on when they tap by row.
inline const char* kDefinitions = R"({"sort": ["order", "cate", "region"], "content": {
    "order": {"type_title": "排序", "default_key": "pl", "list": [{"key": "pl", "title": "最多播放"},
        {"key": "rt", "title": "最新发布"}, {"key": "tl", "title": "时长"}]},
    "cate": {"type_title": "分类", "default_key": "total", "list": [{"key": "total", "title": "全部"},
        {"key": "football", "title": "足球"}, {"key": "tennis", "title": "网球"}]},
    "region": {"type_title": "地区", "default_key": "all", "list": [{"key": "all", "title": "不限"},
        {"key": "local", "title": "本地"}]}}})";

// A new entity at each call, so a test that compares pointers must keep the one it passed in.
inline std::shared_ptr<orv::FilterDataEntity> definitions(const char* text = kDefinitions) {
    auto d = std::make_shared<orv::FilterDataEntity>();
    d->loadFromDic(sys::Json::parse(text));
    d->setFilterType(std::string("orvaline"));
    return d;
}

// Type 8 carries definitions and type 9 a page of videos. State 0 is a success; other states can
// come without a record.
inline std::shared_ptr<orv::RequestEntity> result(int type, int state, orv::RecordPtr record = nullptr) {
    auto r = std::make_shared<orv::RequestEntity>();
    r->setRRequestType(type);
    r->setRRequestState(state);
    r->setRRequestDesc(std::string(orv::RequestEntity::kFromNet));
    r->setRReturnObj(std::move(record));
    return r;
}

inline std::shared_ptr<orv::ListPageSportTypeEntity> page(int number, int videos, const char* num = "64",
                                                          const char* pagenum = "4") {
    auto p = std::make_shared<orv::ListPageSportTypeEntity>();
    sys::Json lists = sys::Json::array();
    // Ids start at number * 100: page 1 with 20 videos runs from "100" to "119". More than 100
    // videos would run into the ids of the next page.
    for (int i = 0; i < videos; ++i)
        lists.push_back({{"mid", std::to_string(number * 100 + i)}, {"name", "视频" + std::to_string(i)}});
    p->loadFromDic(sys::Json{{"num", num}, {"pagenum", pagenum}, {"lists", lists}});
    (*p->externFieldDict())["page"] = std::to_string(number);
    return p;
}

// The library as the root of a navigation stack in a 320 x 568 window, on a manual clock, its
// hosts pointing at a port that never answers.
class LibraryScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::RunLoop::main().setClock(clock);
        // Fixes the reachability, so the result does not depend on the network of the machine.
        sys::Reachability::setOverride(2);
        ui::Application::shared().reset();
        ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
        // Set before the screen exists, so its first requests already go to the silent port.
        sys::Settings::shared().set("rest-host", port.base());
        sys::Settings::shared().set("list-host", port.base());
        // The window takes its bounds from the main screen, which therefore has to be set first.
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        screen = std::make_shared<orv::ChannelListViewController>();
        screen->setMediaType(0);
        screen->setTitle("TivoraOrvaline视频");
        navigation = orv::TivoraNavgationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Moves no time, but runs what showing the window has queued.
        advance(0);
    }
    void TearDown() override {
        // The application keeps every window made visible; left there, the screen would go only
        // at exit, after the request road it cancels its requests on.
        ui::Application::shared().reset();
        window.reset();
        navigation.reset();
        screen.reset();
        // Runs leftover timers while the manual clock is still in place; they would otherwise wait
        // on the real one.
        advance(5);
        ui::Screen::setMainScreen(nullptr);
        sys::Reachability::setOverride(std::nullopt);
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    void advance(double seconds) {
        clock->advance(seconds);
        sys::RunLoop::main().runUntilIdle();
    }
    orv::ChannelListDistribute& owner() { return *screen->distribute(); }
    // The definitions answer and page 1 of 20 rows.
    void answer() {
        // Feeds both results directly, so the screen has them when answer() returns, with no
        // advance needed.
        owner().RequestFinish(result(8, 0, definitions()));
        owner().RequestFinish(result(9, 0, page(1, 20)));
    }

    // Declared first and so destroyed last, which keeps the port open while the other members go.
    SilentPort port;
    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<orv::ChannelListViewController> screen;
    std::shared_ptr<orv::TivoraNavgationController> navigation;
};

}  // namespace libraryscreen
