// One frame of a busy screen: a 320 x 568 window at scale 2 holding about 40 views (a bar with
// its background image, buttons, labels, thumbnails, rows with separators, a rounded panel),
// painted by the renderer the hosts use. Prints the median frame time and its share of a
// 16.7 ms frame; the goal is under 25 %.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/View.h"

namespace {

// One frame at 60 frames a second, about 16.7 ms; main divides the median by it.
constexpr double kFrameMs = 1000.0 / 60;
// Appended to by each run of BM_RenderWindow and read by main once the runs are over. The library
// may call the function several times while it settles the iteration count, so the frames of those
// trial runs count too.
std::vector<double> gFrameMs;

// A resource by name, or a drawn stand-in when the resources are not built.
std::shared_ptr<ui::Image> image(const std::string& name, gfx::Size size, gfx::Color color) {
    // When the name is found, size and color go unused. Either way the result is not null, so
    // callers can dereference it at once.
    if (auto named = ui::Image::named(name)) return named;
    gfx::Surface s(size, 2);
    {
        // The inner braces end the canvas before the surface's image is taken.
        gfx::Canvas c(s);
        c.fillRoundedRect({0, 0, size.width, size.height}, 4, color);
    }
    return std::make_shared<ui::Image>(s.image());
}

// Builds the tree by hand, with each frame given in its parent's coordinates. Overlapping views
// depend on the order they are added, so the toast goes in last.
std::shared_ptr<ui::View> buildScreen() {
    using gfx::Color;
    using gfx::Rect;
    auto window = std::make_shared<ui::View>(Rect{0, 0, 320, 568});
    window->setBackgroundColor(Color::rgb(240, 240, 240));

    auto bar = std::make_shared<ui::ImageView>(Rect{0, 0, 320, 64});
    bar->setImage(image("navbarbg", {320, 64}, Color::rgb(30, 30, 34))->stretchableImageWithLeftCapWidth(5, 5));
    window->addSubview(bar);
    auto title = std::make_shared<ui::Label>(Rect{60, 20, 200, 44});
    title->setText("青岚体育一台");
    title->setFont(gfx::Font::named("HelveticaNeue-Bold", 18));
    title->setTextColor(Color::white());
    title->setTextAlignment(gfx::TextAlignment::Center);
    window->addSubview(title);
    auto left = std::make_shared<ui::Button>(Rect{0, 20, 50, 40});
    left->setBackgroundImage(image("LeftSideViewIcon", {50, 40}, Color::rgb(60, 60, 64)), ui::StateNormal);
    window->addSubview(left);
    auto right = std::make_shared<ui::Button>(Rect{250, 27, 60, 30});
    right->setBackgroundImage(
        image("navigationBar_rightItem", {60, 30}, Color::rgb(70, 70, 74))->stretchableImageWithLeftCapWidth(4, 4),
        ui::StateNormal);
    right->setTitle("筛选", ui::StateNormal);
    right->titleLabel()->setFont(gfx::Font::system(14));
    window->addSubview(right);

    auto player = std::make_shared<ui::View>(Rect{0, 64, 320, 180});
    player->setBackgroundColor(Color::black());
    auto cover = std::make_shared<ui::ImageView>(Rect{0, 0, 320, 180});
    cover->setImage(image("player_cover", {320, 180}, Color::rgb(20, 40, 60)));
    player->addSubview(cover);
    // Centred on the cover: 135 + 25 = 160 is half of 320, and 65 + 25 = 90 is half of 180.
    auto play = std::make_shared<ui::Button>(Rect{135, 65, 50, 50});
    play->setImage(image("play_default", {50, 50}, Color::rgb(200, 200, 200)), ui::StateNormal);
    player->addSubview(play);
    window->addSubview(player);

    const char* names[] = {"青岚足球夜话", "青岚篮球联赛 北岭雄鹰 vs 南湾海豚", "远山网球邀请赛", "赤枫足球联赛第 28 轮",
                           "Live now: the second half", "体育新闻", "晨风田径邀请赛", "台球公开赛"};
    for (int i = 0; i < 8; ++i) {
        // The rows start where the player ends, at 64 + 180 = 244. Row 7 starts at 524 and ends at
        // 564, just inside the 568-high window.
        double y = 244 + i * 40;
        auto row = std::make_shared<ui::View>(Rect{0, y, 320, 40});
        row->setBackgroundColor(i % 2 ? Color::white() : Color::white(0.97));
        auto thumb = std::make_shared<ui::ImageView>(Rect{8, 5, 40, 30});
        thumb->setImage(image("tivora_default_image_small", {40, 30}, Color::rgb(180, 180, 190)));
        // Filling while keeping the proportions can make the picture larger than the 40 x 30
        // frame, hence the clipping on the next line.
        thumb->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumb->setClipsToBounds(true);
        auto name = std::make_shared<ui::Label>(Rect{56, 4, 200, 18});
        name->setText(names[i]);
        name->setFont(gfx::Font::system(15));
        auto time = std::make_shared<ui::Label>(Rect{56, 22, 200, 14});
        time->setText("21:30 - 23:00");
        time->setFont(gfx::Font::system(11));
        time->setTextColor(Color::gray());
        auto line = std::make_shared<ui::View>(Rect{0, 39, 320, 1});
        line->setBackgroundColor(Color::lightGray());
        row->addSubview(thumb);
        row->addSubview(name);
        row->addSubview(time);
        row->addSubview(line);
        window->addSubview(row);
    }
    // Spans y 480 to 520, over the end of row 5 (444 to 484) and much of row 6 (484 to 524), so
    // its half-transparent background has to be blended with them.
    auto toast = std::make_shared<ui::View>(Rect{80, 480, 160, 40});
    toast->setBackgroundColor(Color{0.001, 0.001, 0.001, 0.5});
    toast->setCornerRadius(5);
    toast->setClipsToBounds(true);
    auto toastText = std::make_shared<ui::Label>(Rect{0, 0, 160, 40});
    toastText->setText("数据加载失败，请稍后重试");
    toastText->setFont(gfx::Font::system(13));
    toastText->setTextColor(Color::white());
    toastText->setTextAlignment(gfx::TextAlignment::Center);
    toastText->setAdjustsFontSizeToFitWidth(true);
    toast->addSubview(toastText);
    window->addSubview(toast);
    return window;
}

// Counts the view itself and then recurses, so children that a control lists among its own
// subviews are included.
int countViews(const ui::View& v) {
    int n = 1;
    for (auto& s : v.subviews()) n += countViews(*s);
    return n;
}

void BM_RenderWindow(benchmark::State& state) {
    // Set before buildScreen, which looks up and draws the images.
    ui::Image::setScreenScale(2);
    // Built once, outside the timed loop: each frame repaints the same tree into the same surface,
    // and building it is not measured.
    auto window = buildScreen();
    gfx::Surface surface(gfx::Size{320, 568}, 2);
    // The window's opaque background covers the whole surface, so a frame needs no clear first.
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ui::Renderer::render(*window, surface);
        benchmark::DoNotOptimize(surface.data());
        // The closing clock read happens while the argument is worked out, before push_back runs,
        // so growth of the vector is not charged to the frame.
        gFrameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["views"] = countViews(*window);
}
BENCHMARK(BM_RenderWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

// Written out in place of the library's ready-made main because the median can be printed only
// after the benchmarks have run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Empty when no frame was rendered, for example when a filter leaves the benchmark out; there
    // is then no median to index.
    if (!gFrameMs.empty()) {
        std::sort(gFrameMs.begin(), gFrameMs.end());
        // With an even count this takes the upper of the two middle values: index 2 of 4. A median
        // of 2.5 ms would print as 15.0 % of a frame.
        double median = gFrameMs[gFrameMs.size() / 2];
        std::printf("render: median frame %.3f ms over %zu frames = %.1f %% of a %.1f ms frame (goal: under 25 %%)\n",
                    median, gFrameMs.size(), 100 * median / kFrameMs, kFrameMs);
    }
    return 0;
}
