// Drawing-layer costs that a frame of the application is made of: labels, stretched images,
// rounded fills, on a 320 x 568 surface at scale 2.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "gfx/TextLayout.h"

namespace {

// Scripts and lengths are mixed; drawing 40 labels goes through the eight texts five times.
const std::vector<std::string> kTexts = {
    "青岚体育一台", "Live now: the second half", "下一节目 21:30 青岚足球夜话", "Radio panel",
    "Match report with goals, cards and every substitution of the evening", "设置", "关于我们", "Orvaline",
};

gfx::Image panel() {
    gfx::Surface s(gfx::Size{23, 24}, 2);
    {
        // The inner scope ends the canvas before image() reads the surface.
        gfx::Canvas c(s);
        c.fillRoundedRect(gfx::Rect(0, 0, 23, 24), 4, gfx::Color::rgb(48, 48, 52));
    }
    return s.image();
}

void BM_Labels40(benchmark::State& state) {
    gfx::Surface surface(gfx::Size{320, 568}, 2);
    gfx::TextStyle style;
    style.font = gfx::Font::system(15);
    style.color = gfx::Color::white();
    style.lineBreakMode = gfx::LineBreakMode::TailTruncation;
    style.numberOfLines = 1;
    for (auto _ : state) {
        gfx::Canvas canvas(surface);
        canvas.fillRect(gfx::Rect(0, 0, 320, 568), gfx::Color::rgb(28, 28, 30));
        // Rows start 13.5 points apart but are 18 high, so neighbours overlap; the last spans
        // 536.5 to 554.5, still inside the surface.
        for (int i = 0; i < 40; ++i)
            canvas.drawText(kTexts[i % kTexts.size()], gfx::Rect(10, 10 + i * 13.5, 240, 18), style);
    }
}
BENCHMARK(BM_Labels40)->Unit(benchmark::kMicrosecond);

void BM_StretchedImages20(benchmark::State& state) {
    gfx::Surface surface(gfx::Size{320, 568}, 2);
    gfx::Image image = panel();
    // Top and bottom caps take 20 + 3 of the panel's 24 points, left and right 11 + 11 of its 23,
    // which leaves a one-point middle to stretch each way.
    gfx::EdgeInsets caps{20, 11, 3, 11};
    for (auto _ : state) {
        gfx::Canvas canvas(surface);
        for (int i = 0; i < 20; ++i) canvas.drawImageStretched(image, gfx::Rect(29, i * 28, 260, 26), caps);
    }
}
BENCHMARK(BM_StretchedImages20)->Unit(benchmark::kMicrosecond);

void BM_MeasureWrapped(benchmark::State& state) {
    gfx::Font font = gfx::Font::system(13);
    // One iteration measures all eight texts. The height of 1e9 leaves wrapping bound by the
    // 262-point width alone.
    for (auto _ : state)
        for (const auto& t : kTexts) benchmark::DoNotOptimize(gfx::TextLayout::measure(t, font, {262, 1e9}));
}
BENCHMARK(BM_MeasureWrapped)->Unit(benchmark::kMicrosecond);

// For comparison with the nine-part drawing: one scaled image and one translucent fill per row.
void BM_ScaledImage20(benchmark::State& state) {
    gfx::Surface surface(gfx::Size{320, 568}, 2);
    gfx::Image image = panel();
    for (auto _ : state) {
        gfx::Canvas canvas(surface);
        // Same image and rectangles as BM_StretchedImages20, so the two times differ only by the
        // way the image is drawn.
        for (int i = 0; i < 20; ++i) canvas.drawImage(image, gfx::Rect(29, i * 28, 260, 26));
    }
}
BENCHMARK(BM_ScaledImage20)->Unit(benchmark::kMicrosecond);
void BM_Fill20(benchmark::State& state) {
    gfx::Surface surface(gfx::Size{320, 568}, 2);
    for (auto _ : state) {
        gfx::Canvas canvas(surface);
        // The surface is not cleared between iterations: each pass blends at half opacity over
        // what the last one left.
        for (int i = 0; i < 20; ++i) canvas.fillRect(gfx::Rect(29, i * 28, 260, 26), gfx::Color::rgb(40, 40, 40, 0.5));
    }
}
BENCHMARK(BM_Fill20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
