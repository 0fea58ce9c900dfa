// Ten seconds of the demo live stream in the full-screen player with its controls shown: the
// whole screen (picture, bars, seek bar and times) is painted after every new frame, as the
// window host does. Counts the frames drawn against the stream's own frames in that time (its
// frame rate times the seconds measured), the frames the decoder reports dropped, and the longest
// gap between two draws on the main loop. Goals: at least 95 % drawn, no gap over 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "DemoLiveStream.h"
#include "Service.h"
#include "gfx/Surface.h"
#include "sys/RunLoop.h"
#include "ui/MoviePlayer.h"
#include "ui/MoviePlayerViewController.h"
#include "ui/Renderer.h"
#include "ui/VideoSurfaceView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPlaySeconds = 10;
constexpr double kScale = 2;   // the phone's screen

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_FullScreenPlayback(benchmark::State& state) {
    demo::Service service;
    const std::string url = startDemoLiveStream(service, state);
    if (url.empty()) return;
    auto& loop = sys::RunLoop::main();
    for (auto _ : state) {
        auto controller = std::make_shared<ui::MoviePlayerViewController>(url);
        auto view = controller->view();
        view->setFrame({0, 0, 568, 320});
        auto player = controller->moviePlayer();
        player->play();
        if (!loop.runUntil([&] { return player->surface().frameCount() > 0; }, 20)) {
            state.SkipWithError("no frame within the time-out");
            return;
        }

        uint64_t shown = player->surface().frameCount();
        int64_t startDropped = player->droppedFrameCount();
        int drawn = 0;
        double maxGap = 0;
        auto start = Clock::now(), lastDraw = start;
        auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kPlaySeconds));
        while (Clock::now() < end) {
            loop.runOnce(0.002);
            uint64_t frames = player->surface().frameCount();
            if (frames == shown) continue;
            shown = frames;
            gfx::Surface screen = ui::Renderer::renderToSurface(*view, kScale);
            benchmark::DoNotOptimize(screen.pixelAt(0, 0));
            auto now = Clock::now();
            maxGap = std::max(maxGap, seconds(lastDraw, now));
            lastDraw = now;
            ++drawn;
        }
        double fps = player->frameRate();
        double streamFrames = fps * seconds(start, Clock::now());
        double drawnPct = streamFrames > 0 ? 100.0 * drawn / streamFrames : 0;
        state.SetIterationTime(seconds(start, Clock::now()));
        state.counters["drawn_pct"] = drawnPct;
        state.counters["max_gap_ms"] = maxGap * 1000;
        state.counters["dropped"] = static_cast<double>(player->droppedFrameCount() - startDropped);
        std::printf("full-screen playback: %d frames drawn of %.0f (%.1f %%, goal >= 95), %lld dropped, "
                    "longest gap %.1f ms (goal <= 50), stream at %.0f fps\n",
                    drawn, streamFrames, drawnPct,
                    static_cast<long long>(player->droppedFrameCount() - startDropped), maxGap * 1000, fps);
        player->stop();
        loop.runUntilIdle();
    }
}

BENCHMARK(BM_FullScreenPlayback)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
