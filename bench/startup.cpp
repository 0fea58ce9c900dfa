// Start-up: from the moment the program's process is spawned to the first frame drawn that shows
// the first channel's cover with the programme on air, on a warm cache (the data folder of an
// earlier run) and on an empty one. Measured against the same binary started with
// `--empty-window`, from spawn to its first frame. Every run is the built program, headless,
// playing a two-line tour: wait for the text, then a shot. The tour log stamps the shot's drawing
// on the system's monotonic clock, the clock this program reads just before the spawn. All runs
// talk to one demo service started here. The three kinds alternate, each going first in turn.
// Prints the medians and the ratios to the empty window; the goal is warm <= 3x.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Median.h"
#include "Schedule.h"
#include "Service.h"
#include "sys/Files.h"
#include "sys/Json.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double monotonicNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The name the first channel's cover shows now: the demo computes it from its schedule.
std::optional<std::string> programmeOnAir() {
    auto text = sys::Files::read(demo::Service::defaultDataDir() + "/schedule.json");
    auto json = text ? sys::parseJson(*text) : std::nullopt;
    demo::Schedule schedule;
    if (!json || demo::Schedule::load(*json, schedule)) return std::nullopt;
    auto around = schedule.around("1", std::time(nullptr), 0, 1);
    if (around.empty()) return std::nullopt;
    return around.front().name;
}

enum class Kind { EmptyWindow, Warm, Cold };

struct Bench {
    demo::Service service;
    std::string scratch;

    std::string tourFor(const std::string& text) const {
        static int count = 0;
        std::string path = scratch + "/tour-" + std::to_string(count++) + ".tour";
        std::ofstream(path) << "wait-for " << text << " 20\nshot first\n";
        return path;
    }

    // Spawn to the first shot's drawing, in seconds; negative when the run failed.
    double run(Kind kind, const std::string& dataDir) const {
        std::string text = "Orvaline";
        if (kind != Kind::EmptyWindow) {
            auto programme = programmeOnAir();
            if (!programme) return -1;
            text = *programme;
        }
        std::string tour = tourFor(text);
        std::string out = scratch + "/out";
        std::filesystem::remove_all(out);
        std::vector<std::string> args = {ORV_PROGRAM,  "--headless",   "--tour",      tour,
                                         "--out",      out,            "--data-dir",  dataDir,
                                         "--network",  "wifi",         "--audio",     "none",
                                         "--settings", scratch + "/no-settings.json",
                                         "--rest-host", service.restBase(), "--list-host", service.listBase(),
                                         "--stat-host", service.statBase(), "--push-host", service.pushBase()};
        if (kind == Kind::EmptyWindow) args.push_back("--empty-window");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string errors = scratch + "/stderr.txt";
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        double spawned = monotonicNow();
        int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "startup run failed: %s\n", sys::Files::read(errors).value_or("").c_str());
            return -1;
        }
        auto log = sys::Files::read(out + "/tour.log").value_or("");
        const std::string mark = "shot first drawn ";
        auto at = log.find(mark);
        if (at == std::string::npos) return -1;
        return std::atof(log.c_str() + at + mark.size()) - spawned;
    }
};

void BM_StartupToFirstFrame(benchmark::State& state) {
    Bench bench;
    bench.scratch = std::string(ORV_BENCH_SCRATCH) + "/startup";
    std::filesystem::remove_all(bench.scratch);
    std::filesystem::create_directories(bench.scratch);
    if (auto error = bench.service.start()) {
        state.SkipWithError(error->c_str());
        return;
    }
    const std::string warmData = bench.scratch + "/warm-data";
    const std::string coldData = bench.scratch + "/cold-data";
    // One run of each kind first, untimed: it fills the system's file caches, and the warm folder
    // gets the cache that every warm run then starts from.
    if (bench.run(Kind::EmptyWindow, coldData) < 0 || bench.run(Kind::Warm, warmData) < 0) {
        state.SkipWithError("the program did not reach its first frame");
        return;
    }

    const int rounds = static_cast<int>(state.range(0));
    std::vector<double> empty, warm, cold;
    const Kind order[] = {Kind::EmptyWindow, Kind::Warm, Kind::Cold};
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 3; ++i) {
                Kind kind = order[(round + i) % 3];
                if (kind == Kind::Cold || kind == Kind::EmptyWindow) std::filesystem::remove_all(coldData);
                double t = bench.run(kind, kind == Kind::Warm ? warmData : coldData);
                if (t < 0) {
                    state.SkipWithError("the program did not reach its first frame");
                    return;
                }
                (kind == Kind::EmptyWindow ? empty : kind == Kind::Warm ? warm : cold).push_back(t);
            }
        }
        state.SetIterationTime(median(warm));
    }
    bench.service.stop();
    std::filesystem::remove_all(bench.scratch);

    double e = median(empty), w = median(warm), c = median(cold);
    state.counters["empty_ms"] = e * 1000;
    state.counters["warm_ms"] = w * 1000;
    state.counters["cold_ms"] = c * 1000;
    state.counters["warm_ratio"] = w / e;
    state.counters["cold_ratio"] = c / e;
    std::printf("start-up to first frame (median of %d): empty window %.1f ms, warm cache %.1f ms (%.2fx, goal <= 3), "
                "empty cache %.1f ms (%.2fx)\n",
                rounds, e * 1000, w * 1000, w / e, c * 1000, c / e);
}

BENCHMARK(BM_StartupToFirstFrame)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
