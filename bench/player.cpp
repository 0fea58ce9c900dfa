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

#include "Median.h"
#include "DemoLiveStream.h"
#include "Service.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "sys/RunLoop.h"
#include "ui/MoviePlayer.h"
#include "ui/MoviePlayerEngine.h"
#include "ui/VideoSurfaceView.h"

namespace {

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
    auto start = BenchClock::now();
    const char* args[] = {"loadfile", url.c_str(), "replace", nullptr};
    mpv_command_async(mpv, 0, args);
    while (secondsSince(start) < kFirstFrameTimeout) {
        {
            std::unique_lock lock(wake.mutex);
            wake.cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return wake.flagged; });
            wake.flagged = false;
        }
        while (mpv_wait_event(mpv, 0)->event_id != MPV_EVENT_NONE) {
        }
        if (mpv_render_context_update(render) & MPV_RENDER_UPDATE_FRAME) {
            mpv_render_context_render(render, draw);
            result = secondsSince(start);
            break;
        }
    }
    mpv_render_context_set_update_callback(render, nullptr, nullptr);
    mpv_render_context_free(render);
    mpv_terminate_destroy(mpv);
    return result;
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
    reportAgainstBare(state, "player", player, bare, ratios,
                      "play to first frame: player %.1f ms, bare libmpv client %.1f ms, median ratio %.3f (goal <= 1.1)\n");
}

BENCHMARK(BM_PlayToFirstFrame)->Arg(21)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
