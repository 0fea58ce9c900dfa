// Time from play to the first frame drawn in the player's view of the demo live stream, against
// a bare decoder handle (the engine alone: no player model, run loop or view) opening the same
// address. The two alternate, each going first in every other round, so neither always finds the
// server's and the decoder's caches warm. Prints the median ratio; the goal is within 1.1x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include "Service.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/MoviePlayer.h"
#include "ui/MoviePlayerEngine.h"
#include "ui/VideoSurfaceView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTimeout = 20;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The player as the application uses it: play, then the first frame drawn from its view.
double playerFirstFrame(const std::string& url) {
    auto player = ui::MoviePlayer::create();
    player->view()->setFrame({0, 0, 320, 180});
    player->setContentURL(url);
    gfx::Surface surface(gfx::Size{320, 180}, 1);
    auto start = Clock::now();
    player->play();
    bool ok = sys::RunLoop::main().runUntil([&] { return player->surface().frameCount() > 0; }, kTimeout);
    gfx::Canvas canvas(surface);
    player->view()->draw(canvas);
    double t = seconds(start);
    return ok ? t : -1;
}

// The engine alone, woken straight from the decoder's thread, rendering the first frame due.
double bareFirstFrame(const std::string& url) {
    // Declared before the engine, so they outlive the decoder threads that signal them.
    std::mutex mutex;
    std::condition_variable wake;
    bool frameDue = false;
    auto engine = ui::MoviePlayerEngine::create(false);
    if (!engine) return -1;
    engine->setFrameHandler([&] {
        std::lock_guard lock(mutex);
        frameDue = true;
        wake.notify_one();
    });
    auto start = Clock::now();
    engine->open(url);
    while (seconds(start) < kTimeout) {
        {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return frameDue; });
            frameDue = false;
        }
        while (engine->nextEvent()) {
        }
        if (engine->renderFrameIfDue()) return seconds(start);
    }
    return -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void BM_PlayToFirstFrame(benchmark::State& state) {
    sys::Settings::shared().set("audio", "none");
    demo::Service service;
    if (auto error = service.start()) {
        state.SkipWithError(error->c_str());
        return;
    }
    const std::string url = service.restBase() + "/live/1/index.m3u8?rate=300&cli=iphone";
    const int rounds = static_cast<int>(state.range(0));
    std::vector<double> player, bare, ratios;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            double p = 0, b = 0;
            if (round % 2 == 0) {
                p = playerFirstFrame(url);
                b = bareFirstFrame(url);
            } else {
                b = bareFirstFrame(url);
                p = playerFirstFrame(url);
            }
            if (p < 0 || b < 0) {
                state.SkipWithError("no frame within the time-out");
                return;
            }
            player.push_back(p);
            bare.push_back(b);
            ratios.push_back(p / b);
        }
        state.SetIterationTime(median(player));
    }
    double ratio = median(ratios);
    state.counters["player_ms"] = median(player) * 1000;
    state.counters["bare_ms"] = median(bare) * 1000;
    state.counters["median_ratio"] = ratio;
    std::printf("play to first frame: player %.1f ms, bare decoder %.1f ms, median ratio %.3f (goal <= 1.1)\n",
                median(player) * 1000, median(bare) * 1000, ratio);
}

BENCHMARK(BM_PlayToFirstFrame)->Arg(9)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
