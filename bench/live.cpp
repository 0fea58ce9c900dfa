// Channel switch on the live screen: from the pick (a new screen for the channel made the
// drawer's centre, the network pinned to Wi-Fi, the cover's play button tapped as soon as the
// screen has appeared) to the first video frame drawn in the window. Measured against the bare
// player of the same stream: play to its first frame drawn from its view. The two alternate, each
// going first in every other round. Prints both medians and the median ratio; the goal is 1.2x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Median.h"
#include "DemoLiveStream.h"
#include "Service.h"
#include "app/live/CoverView.h"
#include "app/live/MainViewController.h"
#include "app/live/PlayerView.h"
#include "app/service/ChannelEntity.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "host/Compositor.h"
#include "support/LiveScreenPick.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/DrawerController.h"
#include "ui/MoviePlayer.h"
#include "ui/Screen.h"
#include "ui/VideoSurfaceView.h"
#include "ui/Window.h"

namespace {

// The pick through the screen to the frame in the window.
double switchToFirstFrame(ui::Window& window, std::shared_ptr<ui::DrawerController>& drawer,
                          const std::shared_ptr<orv::ChannelEntity>& channel) {
    auto start = BenchClock::now();
    auto screen = standin::pick(drawer, channel);
    if (window.rootViewController() != drawer) window.setRootViewController(drawer);
    auto& loop = sys::RunLoop::main();
    if (!loop.runUntil([&] { return screen->appearance() == ui::ViewController::Appearance::Appeared; }, kFirstFrameTimeout)) return -1;
    auto cover = screen->mCoverView();
    cover->playButtonClick(*cover->playButton());
    auto& movie = *screen->mPlayerView()->moviePlayer();
    bool ok = loop.runUntil([&] { return movie.surface().frameCount() > 0; }, kFirstFrameTimeout);
    host::Compositor::frame(window, 1);
    double t = secondsSince(start);
    return ok ? t : -1;
}


void BM_ChannelSwitchToFirstFrame(benchmark::State& state) {
    demo::Service service;
    const std::string url = startDemoLiveStream(service, state);
    if (url.empty()) return;
    sys::Settings::shared().set("rest-host", service.restBase());
    sys::Settings::shared().set("stat-host", service.statBase());
    sys::Reachability::setOverride(2);
    ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
    auto channel = standin::channelFromList(service.restBase(), "1");
    if (!channel) {
        state.SkipWithError("no channel 1 in the list");
        return;
    }
    auto window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    window->makeKeyAndVisible();
    std::shared_ptr<ui::DrawerController> drawer;
    const std::string address = *channel->urladdr() + orv::PlayerView::kClientSuffix;

    const int rounds = static_cast<int>(state.range(0));
    std::vector<double> screen, bare, ratios;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            double s = 0, b = 0;
            if (round % 2 == 0) {
                s = switchToFirstFrame(*window, drawer, channel);
                b = playerFirstFrame(address);
            } else {
                b = playerFirstFrame(address);
                s = switchToFirstFrame(*window, drawer, channel);
            }
            if (s < 0 || b < 0) {
                state.SkipWithError("no frame within the time-out");
                return;
            }
            screen.push_back(s);
            bare.push_back(b);
            ratios.push_back(s / b);
        }
        state.SetIterationTime(median(screen));
    }
    window->setRootViewController(nullptr);
    sys::RunLoop::main().runUntil([] { return false; }, 0.2);
    sys::Reachability::setOverride(std::nullopt);
    reportAgainstBare(state, "switch", screen, bare, ratios,
                      "channel switch to first frame: screen %.1f ms, bare player %.1f ms, median ratio %.3f (goal <= 1.2)\n");
}

// 21 rounds: on a shared machine nine left the median ratio swinging by 0.15 from run to run.
BENCHMARK(BM_ChannelSwitchToFirstFrame)->Arg(21)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
