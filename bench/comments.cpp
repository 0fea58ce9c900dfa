// The comment list at the live screen's expanded frame (320 x 255 in a 320 x 568 window at scale
// 2) scrolled 12 points a frame through 500 comments of one to five lines, a tenth of them the
// signed-in user's: each frame moves the offset, lays the rows out and renders the window. A bare
// table of one-line labels is scrolled alike in the same run. Goals: median frame under 25 % of
// 16.7 ms (frame_share_pct), at most 2x the bare table (vs_bare). The row heights of all 500 rows
// against bare text measurements of the same texts, in alternating passes: at most 2x
// (height_ratio).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/live/UICommentTableView.h"
#include "app/service/TivoraComment.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginViewController.h"
#include "gfx/Surface.h"
#include "gfx/TextLayout.h"
#include "sys/Paths.h"
#include "sys/Settings.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kStep = 12;
constexpr int kComments = 500;
const gfx::Rect kExpanded{0, 64 + 203, 320, 255};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double milliseconds(F&& f) {
    auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A scratch data folder with the signed-in user's file, removed at the end.
struct SignedIn {
    std::string folder = std::filesystem::current_path() / ("bench-comments-" + std::to_string(::getpid()));
    SignedIn() {
        sys::Settings::shared().set("data-dir", folder);
        sys::Paths::reload();
        orv::LoginEntity user;
        user.setUid("1024");
        user.setName("演示观众");
        orv::LoginViewController::sharedInstance()->saveLoginInfo(user);
    }
    ~SignedIn() { std::filesystem::remove_all(folder); }
};

std::vector<std::shared_ptr<orv::TivoraComment>> comments() {
    const std::string phrase = "这一脚射门真漂亮，门将完全没有反应过来，";   // about a line's worth
    std::vector<std::shared_ptr<orv::TivoraComment>> out;
    for (int i = 0; i < kComments; ++i) {
        auto c = std::make_shared<orv::TivoraComment>();
        std::string text = "第" + std::to_string(i) + "楼";
        for (int line = 0; line < i % 5; ++line) text += phrase;
        c->setContent(text);
        c->setUid(i % 10 == 0 ? "1024" : "2000" + std::to_string(i % 7));
        c->setUname("看台网友" + std::to_string(i % 13));
        out.push_back(c);
    }
    return out;
}

class BareSource : public ui::TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return kComments; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& p) override {
        auto cell = table.dequeueReusableCellWithIdentifier("bare");
        if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "bare");
        cell->textLabel().setText("第" + std::to_string(p.row) + "楼：一行评论");
        cell->textLabel().setFont(gfx::Font::system(13));
        return cell;
    }
};

// Moves the offset one step on, back to the top after the end.
void step(ui::ScrollView& view) {
    double y = view.contentOffset().y + kStep;
    if (y > view.contentSize().height - view.bounds().height()) y = 0;
    view.setContentOffset({0, y});
}

void CommentListScrolling(benchmark::State& state) {
    SignedIn signedIn;
    ui::Image::setScreenScale(2);
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 568});
    window->setBackgroundColor(gfx::Color::rgb(36, 36, 36));
    auto list = orv::UICommentTableView::initWithFrame(kExpanded);
    list->destroyTimer();
    list->DataSourceArray() = comments();
    list->reloadData();
    window->addSubview(list);

    auto bareWindow = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 568});
    bareWindow->setBackgroundColor(gfx::Color::rgb(36, 36, 36));
    auto bare = std::make_shared<ui::TableView>(kExpanded);
    bare->setBackgroundColor(gfx::Color::rgb(36, 36, 36));   // the same ground as the list's
    auto source = std::make_shared<BareSource>();
    bare->setDataSource(source);
    bare->setRowHeight(36);
    bare->reloadData();
    bareWindow->addSubview(bare);

    gfx::Surface surface(gfx::Size{320, 568}, 2), bareSurface(gfx::Size{320, 568}, 2);
    std::vector<double> listMs, bareMs;
    for (auto _ : state) {
        listMs.push_back(milliseconds([&] {
            step(*list);
            ui::Renderer::render(*window, surface);
        }));
        bareMs.push_back(milliseconds([&] {
            step(*bare);
            ui::Renderer::render(*bareWindow, bareSurface);
        }));
        benchmark::DoNotOptimize(surface.data());
        benchmark::DoNotOptimize(bareSurface.data());
    }
    double listMedian = median(listMs), bareMedian = median(bareMs);
    state.counters["list_ms"] = listMedian;
    state.counters["bare_ms"] = bareMedian;
    state.counters["frame_share_pct"] = 100 * listMedian / kFrameMs;
    state.counters["vs_bare"] = bareMedian > 0 ? listMedian / bareMedian : 0;
    list->DataSourceArray().clear();
}
BENCHMARK(CommentListScrolling)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void RowHeights(benchmark::State& state) {
    SignedIn signedIn;
    auto list = orv::UICommentTableView::initWithFrame(kExpanded);
    list->destroyTimer();
    list->DataSourceArray() = comments();
    std::vector<std::string> texts;
    for (const auto& c : list->DataSourceArray()) texts.push_back(*c->uname() + ":" + *c->content());
    const gfx::Font font = gfx::Font::system(13);
    std::vector<double> rowMs, measureMs;
    double sink = 0;
    for (auto _ : state) {
        rowMs.push_back(milliseconds([&] {
            for (int row = 0; row < kComments; ++row) sink += list->tableViewHeightForRowAtIndexPath(*list, {0, row});
        }));
        measureMs.push_back(milliseconds([&] {
            for (const auto& text : texts)
                sink += gfx::TextLayout::measure(text, font, {262, gfx::TextLayout::kUnlimited}).height + 20;
        }));
    }
    benchmark::DoNotOptimize(sink);
    double rows = median(rowMs), bareMeasure = median(measureMs);
    state.counters["rows_ms"] = rows;
    state.counters["measure_ms"] = bareMeasure;
    state.counters["height_ratio"] = bareMeasure > 0 ? rows / bareMeasure : 0;
}
BENCHMARK(RowHeights)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
