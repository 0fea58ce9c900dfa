// The video library's list as it scrolls, and the poster files behind it.
//
// (a) The library screen with 64 video rows, their thumbnails on disk, 320 x 568 at scale 2, its
//     list scrolled down and back in 8-point steps. A frame is the list's layout (placement, reuse,
//     setCellBySearchResultItem with its thumbnail read) plus the render of the whole screen's
//     view: top bar, drop-downs and refresh views included. A plain table (one label a row, no
//     poster) scrolls alike, frame for frame in the same run. Goals: median under 25 % of a
//     16.7 ms frame, and at most 1.5 times the plain table.
// (b) A disk-cached poster read, decoded and cropped to 276 x 156, and a thumbnail read and decoded,
//     each against a bare libjpeg-turbo decode of the same file, alternating. Goal: at most 1.5 times.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/library/ChannelListDistribute.h"
#include "app/library/ChannelListViewController.h"
#include "app/library/Thumbnails.h"
#include "app/network/RequestEntity.h"
#include "app/service/ListPageSportTypeEntity.h"
#include "app/library/UICustomImageView.h"
#include "app/library/VideoSearchResultCell.h"
#include "gfx/Canvas.h"
#include "gfx/ImageCodec.h"
#include "gfx/Surface.h"
#include "sys/Files.h"
#include "sys/Json.h"
#include "sys/Paths.h"
#include "sys/Settings.h"
#include "ui/Image.h"
#include "ui/ImageLoader.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"

namespace {

// About 16.67 ms, so the 25 % goal allows roughly 4.17 ms a frame.
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kRows = 64;

// Serves as the key that ties the pieces together: setUp files a thumbnail under it, the list rows
// carry it as "pic", and the poster benchmark derives its cache path from it. The same i must
// therefore give the same string everywhere.
std::string posterUrl(int i) { return "http://127.0.0.1:9/poster/v" + std::to_string(i) + ".jpg"; }

// A poster like the demo's: 200 x 150, a colour field with a caption.
std::vector<uint8_t> posterJpeg(int i) {
    gfx::Surface s(200, 150, 1);
    {
        gfx::Canvas c(s);
        // The colours shift with i so that the posters differ. At the last row, i = 63, they reach
        // 229 red and 74 blue, still within 0 to 255; a much larger kRows would leave that range.
        c.fillLinearGradient(gfx::Rect{0, 0, 200, 150}, gfx::Color::rgb(40 + i * 3, 90, 200 - i * 2),
                             gfx::Color::rgb(20, 30 + i, 60));
        gfx::TextStyle style;
        style.font = gfx::Font::system(22);
        style.color = gfx::Color::white();
        c.drawText("田径 " + std::to_string(i), {20, 60, 160, 30}, style);
    }
    return gfx::ImageCodec::encodeJpeg(s.image(), 85);
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    sys::Files::writeAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                sys::Files::Durability::Cache);
}

// Empty until setUp has made the scratch folder; main removes the folder only when this is set.
std::string gFolder;

// Each benchmark calls this before its timed loop, so any of them can run alone. The library may
// enter a benchmark function several times while it settles the iteration count; the check on
// gFolder makes the later calls return at once.
void setUp() {
    if (!gFolder.empty()) return;
    // mkdtemp replaces the X's in place, hence a writable array and not a pointer to a literal.
    char folder[] = "/tmp/orvaline-bench-library-XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    gFolder = folder;
    // The data folder has to be set and the paths reloaded before the loop below asks for
    // thumbnail paths, so that the files go to the scratch folder.
    sys::Settings::shared().set("data-dir", gFolder);
    sys::Paths::reload();
    ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 568}, 2, gfx::Size{640, 1136}));
    ui::Image::setScreenScale(2);
    for (int i = 0; i < kRows; ++i) {
        auto poster = gfx::ImageCodec::decode(posterJpeg(i));
        // 276 x 156 pixels is the 138 x 78 point size given to thumbnailPath, at scale 2.
        auto thumb = orv::Thumbnails::imageByScalingAndCroppingForSize(*poster, {276, 156}, true);
        writeFile(orv::UICustomImageView::thumbnailPath(posterUrl(i), {138, 78}), gfx::ImageCodec::encodeJpeg(thumb, 100));
    }
}

// The screen as a list answer leaves it: page 1 of 64 videos from the network. Its view is loaded
// but never shown, so it asks the service for nothing.
std::shared_ptr<orv::ChannelListViewController> libraryScreen() {
    auto screen = std::make_shared<orv::ChannelListViewController>();
    screen->view()->setFrame({0, 0, 320, 504});
    sys::Json lists = sys::Json::array();
    for (int i = 0; i < kRows; ++i) {
        // Rows 0, 3, 6 and so on get the long title, the others a short one, so the scrolled list
        // mixes both lengths.
        std::string name = i % 3 ? "田径精英赛第" + std::to_string(i) + "站精华" : "季后赛：白桦队对赤鹰队第七场全场回放与集锦";
        lists.push_back({{"mid", std::to_string(5000 + i)}, {"pic", posterUrl(i)}, {"name", name},
                         {"timelength", std::to_string(60 + i * 37)}, {"vinf", std::to_string(1000 + i * 311)}});
    }
    auto page = std::make_shared<orv::ListPageSportTypeEntity>();
    page->loadFromDic(sys::Json{{"num", std::to_string(kRows)}, {"pagenum", "1"}, {"lists", lists}});
    (*page->externFieldDict())["page"] = "1";
    auto result = std::make_shared<orv::RequestEntity>();
    result->setRRequestType(9);
    result->setRRequestDesc(std::string(orv::RequestEntity::kFromNet));
    result->setRReturnObj(page);
    // The finished result is handed straight to the handler, with no request made.
    // BM_ScrollVideoRows then checks that all the rows arrived.
    screen->distribute()->RequestFinish(result);
    return screen;
}

class PlainRows : public ui::TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return kRows; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("plain");
        // A cell is built only when the table has none to reuse, so steady scrolling costs a text
        // change per new row.
        if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "plain");
        cell->textLabel().setText("田径精英赛第" + std::to_string(path.row) + "站精华");
        return cell;
    }
};

std::shared_ptr<ui::TableView> table(const std::shared_ptr<ui::TableViewDataSource>& source) {
    auto t = std::make_shared<ui::TableView>(gfx::Rect{0, 0, 320, 568});
    t->setBackgroundColor(gfx::Color::rgb(36, 36, 36));
    // Rows as high as the video cells make equal offsets bring in new rows at the same rate in
    // both tables.
    t->setRowHeight(orv::VideoSearchResultCell::kRowHeight);
    t->setDataSource(source);
    t->reloadData();
    // Lays out the first rows here, so that their creation does not fall into the first timed
    // frame.
    t->layoutIfNeeded();
    return t;
}

// Times one frame in milliseconds. The table t is scrolled, while drawn is what gets rendered: the
// whole screen's view for the library, the table itself for the plain rows. Layout is forced
// before the render so that its cost is counted in this frame.
double frame(ui::TableView& t, ui::View& drawn, gfx::Surface& surface, double y) {
    auto start = std::chrono::steady_clock::now();
    t.setContentOffset({0, y});
    t.layoutIfNeeded();
    ui::Renderer::render(drawn, surface);
    benchmark::DoNotOptimize(surface.data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy and takes the element at index p * n, rounded down, without interpolation:
// 0.95 of 100 samples gives index 95, and 0.5 of 4 gives index 2, the upper middle one. The min
// keeps p = 1 on the last element. There must be at least one sample.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Frame times in milliseconds, kept outside the benchmark so that main can print them. They are
// appended and never cleared, so repeated entries into the benchmark add to the same medians.
struct Scroll {
    std::vector<double> rows, plain;
} gScroll;

void BM_ScrollVideoRows(benchmark::State& state) {
    setUp();
    auto screen = libraryScreen();
    auto& videos = *screen->listTable();
    // Stops the run if the list was not filled; timing a short or empty list would give flattering
    // numbers.
    if (videos.numberOfRowsInSection(0) != kRows) std::abort();
    auto plainSource = std::make_shared<PlainRows>();
    auto plain = table(plainSource);
    gfx::Surface surface(gfx::Size{320, 568}, 2);
    const double end = videos.contentSize().height - videos.bounds().height();
    double y = 0, step = 8;
    for (auto _ : state) {
        // Both tables get the same offset and surface within one iteration, so a slow spell of the
        // machine touches both sides.
        gScroll.rows.push_back(frame(videos, *screen->view(), surface, y));
        gScroll.plain.push_back(frame(*plain, *plain, surface, y));
        // Turns around before a step would leave the range. With an end of 100, y goes up to 96,
        // then 104 would be too far, so the step becomes -8 and the next offset is 88; at 0 it
        // turns again.
        if (y + step > end || y + step < 0) step = -step;   // down, then back up
        y += step;
    }
    double median = percentile(gScroll.rows, 0.5), plainMedian = percentile(gScroll.plain, 0.5);
    state.counters["frame_share_pct"] = 100 * median / kFrameMs;
    state.counters["p95_share_pct"] = 100 * percentile(gScroll.rows, 0.95) / kFrameMs;
    // A ratio of the two medians, not a median of per-frame ratios.
    state.counters["vs_plain"] = median / plainMedian;
}
BENCHMARK(BM_ScrollVideoRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A bare libjpeg-turbo decode of a file into one buffer: what any reader of these files must pay.
size_t bareDecode(const std::string& path, std::vector<uint8_t>& pixels) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before the decompressor is created. The standard one
    // exits the process on a fatal error, so the calls below have no failure path of their own.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Four bytes a pixel, a libjpeg-turbo extension. It has to come after jpeg_read_header, which
    // sets the default output format, and before jpeg_start_decompress, which fixes it.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    size_t stride = size_t(info.output_width) * 4;
    // The caller passes the same vector each time, so after the first decode of a file this
    // allocates nothing. A 200 x 150 poster needs a stride of 800 and 120000 bytes.
    pixels.resize(stride * info.output_height);
    // jpeg_read_scanlines advances output_scanline itself, which both moves the row pointer and
    // ends the loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return pixels.size();
}

double ratioOf(const std::vector<double>& ours, const std::vector<double>& bare) {
    return percentile(ours, 0.5) / percentile(bare, 0.5);
}

// Runs ours and the bare decode of path back to back in every iteration and returns the ratio of
// their medians. Ours has to read the same file for the ratio to mean anything, and must return a
// value that depends on its result, which DoNotOptimize then keeps alive. The clock reading b
// closes one interval and opens the next; storing the samples lies outside both.
template <class Ours>
double alternate(benchmark::State& state, const std::string& path, Ours ours) {
    std::vector<double> mine, bare;
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ours());
        auto b = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bareDecode(path, pixels));
        auto c = std::chrono::steady_clock::now();
        mine.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        bare.push_back(std::chrono::duration<double, std::micro>(c - b).count());
    }
    state.counters["ours_us"] = percentile(mine, 0.5);
    state.counters["bare_us"] = percentile(bare, 0.5);
    return ratioOf(mine, bare);
}

// Zero means not measured yet. Both benchmarks write here, and main prints the poster line once
// either is above zero.
double gPosterRatio = 0, gThumbRatio = 0;

void BM_PosterReadDecodeCrop(benchmark::State& state) {
    setUp();
    std::string path = ui::ImageLoader::diskCachePath(posterUrl(0));
    // The cache file's parent folder, the path up to its last slash, is made first so that the
    // write has somewhere to go.
    sys::Files::makeDirectories(path.substr(0, path.rfind('/')));
    writeFile(path, posterJpeg(0));
    gPosterRatio = alternate(state, path, [&] {
        // The span only views these bytes, so they must stay in scope until the decode is done.
        auto bytes = sys::Files::read(path);
        auto image = gfx::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        return orv::Thumbnails::imageByScalingAndCroppingForSize(*image, {276, 156}, true).pixelWidth();
    });
    // The worse of the two ratios so far. With 1.2 here and 1.4 for the thumbnail, this benchmark
    // run first shows 1.2 and the thumbnail one then shows 1.4.
    state.counters["poster_ratio"] = std::max(gPosterRatio, gThumbRatio);
}
BENCHMARK(BM_PosterReadDecodeCrop)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ThumbnailReadDecode(benchmark::State& state) {
    setUp();
    // setUp wrote this file along with the other rows' thumbnails, so nothing needs preparing
    // here.
    std::string path = orv::UICustomImageView::thumbnailPath(posterUrl(1), {138, 78});
    gThumbRatio = alternate(state, path, [&] { return gfx::ImageCodec::decodeFile(path, 2)->pixelWidth(); });
    state.counters["poster_ratio"] = std::max(gPosterRatio, gThumbRatio);
}
BENCHMARK(BM_ThumbnailReadDecode)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the scratch folder must go and the summary be
// printed after the last benchmark. An unknown argument returns before any folder exists.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!gFolder.empty()) std::filesystem::remove_all(gFolder);
    // A command-line filter can leave the scroll benchmark out, and percentile needs samples.
    if (!gScroll.rows.empty()) {
        double median = percentile(gScroll.rows, 0.5), p95 = percentile(gScroll.rows, 0.95);
        double plain = percentile(gScroll.plain, 0.5);
        std::printf("library rows: median %.3f ms (%.1f %% of a frame), 95th %.3f ms (%.1f %%), plain rows %.3f ms, "
                    "%.2fx the plain table (goals: under 25 %%, at most 1.5x)\n",
                    median, 100 * median / kFrameMs, p95, 100 * p95 / kFrameMs, plain, median / plain);
    }
    if (gPosterRatio > 0 || gThumbRatio > 0)
        std::printf("posters: read+decode+crop %.2fx, thumbnail read+decode %.2fx a bare libjpeg decode (goal: at most 1.5x)\n",
                    gPosterRatio, gThumbRatio);
    return 0;
}
