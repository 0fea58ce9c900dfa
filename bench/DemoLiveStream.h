#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Service.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/MoviePlayer.h"
#include "ui/VideoSurfaceView.h"

using BenchClock = std::chrono::steady_clock;
// How long a round waits for its first frame before the benchmark gives up.
constexpr double kFirstFrameTimeout = 20;

inline double secondsSince(BenchClock::time_point from) {
    return std::chrono::duration<double>(BenchClock::now() - from).count();
}

// Starts the demo service for a player benchmark and gives the address of its first live
// stream, played without sound; empty, with the benchmark skipped, when the service cannot start.
inline std::string startDemoLiveStream(demo::Service& service, benchmark::State& state) {
    sys::Settings::shared().set("audio", "none");
    if (auto error = service.start()) {
        state.SkipWithError(error->c_str());
        return {};
    }
    return service.restBase() + "/live/1/index.m3u8?rate=300&cli=iphone";
}

// The player as the application uses it: play, then the first frame drawn from its view; -1 when
// no frame comes in time.
inline double playerFirstFrame(const std::string& url) {
    auto player = ui::MoviePlayer::create();
    player->view()->setFrame({0, 0, 320, 180});
    player->setContentURL(url);
    gfx::Surface surface(gfx::Size{320, 180}, 1);
    auto start = BenchClock::now();
    player->play();
    bool ok = sys::RunLoop::main().runUntil([&] { return player->surface().frameCount() > 0; }, kFirstFrameTimeout);
    gfx::Canvas canvas(surface);
    player->view()->draw(canvas);
    double t = secondsSince(start);
    return ok ? t : -1;
}
