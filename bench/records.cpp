// Decoding a video list page into records against parsing it alone, and the record archive's
// round trip against the same records written and read back as JSON text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "app/service/EntityBase.h"

namespace {

using orv::EntityBase;
using orv::PropertyKind;
using orv::PropertyValue;
using orv::RecordClass;

// A video row as the list answer carries it: texts and numbers.
class RowEntity : public EntityBase {
public:
    RowEntity() : EntityBase(declaredClass()) {}
    // The static reference is set on the first call, so the class is declared once however many
    // rows are built. The constructor hands the same description to the base each time.
    static const RecordClass& declaredClass() {
        static const RecordClass& declared = RecordClass::declare<RowEntity>("BenchRowEntity", [](RecordClass::Builder<RowEntity>& c) {
            c.text("name", &RowEntity::name).text("pic", &RowEntity::pic).text("mid", &RowEntity::mid);
            c.text("timelen", &RowEntity::timelen).text("vinf", &RowEntity::vinf).text("tinf", &RowEntity::tinf);
            c.text("purl", &RowEntity::purl).text("mpurl", &RowEntity::mpurl);
            c.number("timelength", &RowEntity::timelength).number("playnum", &RowEntity::playnum);
            c.text("title", &RowEntity::title).text("rtime", &RowEntity::rtime);
            c.keys({"name", "pic", "mid", "timelen", "vinf", "tinf", "purl", "mpurl", "timelength", "playnum", "title",
                    "rtime"});
        });
        return declared;
    }
    std::optional<std::string> name, pic, mid, timelen, vinf, tinf, purl, mpurl, title, rtime;
    // Kept as raw JSON because the page gives timelength as a number and playnum as a text, and
    // one member type has to hold both forms.
    sys::Json timelength, playnum;
};

// One page: its totals and its rows, built from the JSON list by the list setter.
class PageEntity : public EntityBase {
public:
    // The base is constructed first with the class description. The "page" entry then goes into
    // the extern dictionary, as it is not one of the keys declared below.
    PageEntity() : EntityBase(declaredClass()) { (*externFieldDict())["page"] = ""; }
    static const RecordClass& declaredClass() {
        static const RecordClass& declared = RecordClass::declare<PageEntity>("BenchPageEntity", [](RecordClass::Builder<PageEntity>& c) {
            c.text("num", &PageEntity::num).text("pagenum", &PageEntity::pagenum);
            // The list goes through a getter and a setter instead of a member pointer, because its
            // JSON elements must first be turned into RowEntity objects.
            c.property("lists", PropertyKind::List, &PageEntity::listsValue, &PageEntity::setLists);
            c.keys({"num", "pagenum", "lists"});
        });
        return declared;
    }
    // Builds a new list holding the same row pointers, so the rows themselves are not copied.
    PropertyValue listsValue() const { return orv::RecordList(lists.begin(), lists.end()); }
    // Takes two forms: a RecordList, whose rows are already records, and a JSON array, whose
    // elements are decoded here one by one. The old rows are cleared first, so any other value
    // leaves the list empty.
    void setLists(PropertyValue value) {
        lists.clear();
        if (auto* restored = std::get_if<orv::RecordList>(&value)) {
            lists = std::move(*restored);
        } else if (auto* json = std::get_if<sys::Json>(&value); json && json->is_array()) {
            lists.reserve(json->size());
            // The element is bound by non-const reference so it can be moved into the row. This is
            // allowed because value is the setter's own parameter.
            for (auto& element : *json) {
                auto row = std::make_shared<RowEntity>();
                row->loadFromDic(std::move(element));
                lists.push_back(std::move(row));
            }
        }
    }
    std::optional<std::string> num, pagenum;
    orv::RecordList lists;
};

// Some values differ in JSON type from their declared property: mid is a number declared as text,
// and playnum is a text declared as number. tinf carries outer spaces and "now" is not declared at
// all, so decoding has more to do than copy matching fields. The date's last digit runs from 1 to
// 9 and starts again, so row 8 gets 9 and row 9 gets 1.
std::string pageText(int rows) {
    sys::Json list = sys::Json::array();
    for (int i = 0; i < rows; ++i) {
        list.push_back({{"name", "第" + std::to_string(i) + "场 联赛精彩集锦 Highlights"},
                        {"pic", "http://img.example.invalid/poster/" + std::to_string(100000 + i) + ".jpg"},
                        {"mid", 500000 + i},
                        {"timelen", "00:45:12"},
                        {"timelength", 2712 + i},
                        {"vinf", "播放 12万"},
                        {"tinf", " 2014-06-0" + std::to_string(i % 9 + 1) + " "},
                        {"purl", "http://v.example.invalid/play/" + std::to_string(i)},
                        {"mpurl", "http://v.example.invalid/mpurl/" + std::to_string(i) + ".json"},
                        {"title", "集锦"},
                        {"playnum", std::to_string(120000 + i)},
                        {"rtime", "2014-06-01 20:00:00"},
                        {"now", "1"}});
    }
    return sys::Json{{"num", rows * 7}, {"pagenum", "7"}, {"lists", list}}.dump();
}

// Each size is built on first use and then kept. The returned reference stays valid when other
// sizes are added, since std::map does not move its elements. Benchmarks call this before their
// timed loop, so building the text is not measured.
const std::string& fixture(int rows) {
    static std::map<int, std::string> texts;
    auto& text = texts[rows];
    if (text.empty()) text = pageText(rows);
    return text;
}

std::shared_ptr<PageEntity> decoded(int rows) {
    auto page = std::make_shared<PageEntity>();
    page->loadFromDic(sys::Json::parse(fixture(rows)));
    return page;
}

void BM_Parse(benchmark::State& state) {
    const std::string& text = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sys::Json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Parsing is part of the timed work, so the ratio to BM_Parse counts it as 1. If parsing takes 100
// us and this takes 180, the ratio is 1.8 and decoding itself cost 80.
void BM_Decode(benchmark::State& state) {
    const std::string& text = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto page = std::make_shared<PageEntity>();
        page->loadFromDic(sys::Json::parse(text));
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The same records through the same record walk, written as JSON text instead of the archive.
void BM_JsonTextRoundTrip(benchmark::State& state) {
    auto page = decoded(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = page->encodeWithCoder().dump();
        auto back = EntityBase::initWithCoder(sys::Json::parse(text));
        benchmark::DoNotOptimize(back);
    }
}

void BM_ArchiveRoundTrip(benchmark::State& state) {
    auto page = decoded(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = EntityBase::archive(EntityBase::ArchiveRoot(page));
        auto back = EntityBase::unarchive(*bytes);
        // The same page is archived every time, so the size kept from the last iteration serves
        // for the counter.
        size = bytes->size();
        benchmark::DoNotOptimize(back);
    }
    state.counters["archive_bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_Parse)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonTextRoundTrip)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArchiveRoundTrip)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Keeps the CPU time per iteration of every run so the ratios can be printed after the table
// (CPU time, so that other work on the machine disturbs the ratios less).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only plain iteration runs without an error are kept; aggregate rows such as means are passed
    // over. The base call still prints the usual table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) nanos[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanos;
};

}  // namespace

// A main of its own replaces BENCHMARK_MAIN so that the reporter can be handed in and read after
// the runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Gives -1 when either benchmark has no recorded time, for instance when a filter left it out,
    // or when the divisor is zero.
    auto ratio = [&](const std::string& a, const std::string& b) {
        auto x = reporter.nanos.find(a), y = reporter.nanos.find(b);
        return x == reporter.nanos.end() || y == reporter.nanos.end() || y->second == 0 ? -1.0 : x->second / y->second;
    };
    std::printf("\n%-8s %-32s %-32s\n", "rows", "decode / parse (goal <= 2.0)", "archive / JSON text (goal <= 1.0)");
    for (const char* rows : {"20", "1000"}) {
        // The lookup key is the benchmark's name and argument, as in "BM_Decode/20", so these row
        // counts must match the Arg values registered above.
        std::string n = rows;
        std::printf("%-8s %-32.2f %-32.2f\n", rows, ratio("BM_Decode/" + n, "BM_Parse/" + n),
                    ratio("BM_ArchiveRoundTrip/" + n, "BM_JsonTextRoundTrip/" + n));
    }
    return 0;
}
