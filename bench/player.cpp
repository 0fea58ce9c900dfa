// Time from play to the first frame drawn in the player's view of the demo live stream, against
// a minimal libmpv client written here with the bare library calls: the engine's options, the
// software renderer, an update callback that wakes a loop, and one render into a buffer as soon
// as a frame is flagged. The two alternate, each going first in every other round, so neither
// always finds the server's and the decoder's caches warm. Prints both medians and the median
// ratio; the goal is within 1.1x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include <mpv/client.h>
#include <mpv/render.h>

#include "DemoLiveStream.h"
#include "Service.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "sys/RunLoop.h"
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

// The bare client: no player model, run loop or view; woken straight from libmpv's thread.
struct Wake {
    std::mutex mutex;
    std::condition_variable cv;
    bool flagged = false;
    static void onUpdate(void* self) {
        auto* wake = static_cast<Wake*>(self);
        std::lock_guard lock(wake->mutex);
        wake->flagged = true;
        wake->cv.notify_one();
    }
};

double bareFirstFrame(const std::string& url) {
    mpv_handle* mpv = mpv_create();
    if (!mpv) return -1;
    for (const auto& [name, value] : ui::MoviePlayerEngine::options(false))
        if (*value) mpv_set_option_string(mpv, name, value);
    mpv_render_context* render = nullptr;
    mpv_render_param create[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_initialize(mpv) < 0 || mpv_render_context_create(&render, mpv, create) < 0) {
        mpv_terminate_destroy(mpv);
        return -1;
    }
    Wake wake;
    mpv_render_context_set_update_callback(render, &Wake::onUpdate, &wake);

    int size[2] = {320, 180};
    size_t stride = 320 * 4;
    std::vector<uint32_t> buffer(320 * 180);
    char format[] = "bgr0";
    mpv_render_param draw[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                               {MPV_RENDER_PARAM_SW_FORMAT, format},
                               {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                               {MPV_RENDER_PARAM_SW_POINTER, buffer.data()},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};

    double result = -1;
    auto start = Clock::now();
    const char* args[] = {"loadfile", url.c_str(), "replace", nullptr};
    mpv_command_async(mpv, 0, args);
    while (seconds(start) < kTimeout) {
        {
            std::unique_lock lock(wake.mutex);
            wake.cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return wake.flagged; });
            wake.flagged = false;
        }
        while (mpv_wait_event(mpv, 0)->event_id != MPV_EVENT_NONE) {
        }
        if (mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME) {
            mpv_render_context_render(render, draw);
            result = seconds(start);
            break;
        }
    }
    mpv_render_context_set_update_callback(render, nullptr, nullptr);
    mpv_render_context_free(render);
    mpv_terminate_destroy(mpv);
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void BM_PlayToFirstFrame(benchmark::State& state) {
    demo::Service service;
    const std::string url = startDemoLiveStream(service, state);
    if (url.empty()) return;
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
    std::printf("play to first frame: player %.1f ms, bare libmpv client %.1f ms, median ratio %.3f (goal <= 1.1)\n",
                median(player) * 1000, median(bare) * 1000, ratio);
}

BENCHMARK(BM_PlayToFirstFrame)->Arg(21)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
