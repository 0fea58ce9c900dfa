// The request road end to end (ask -> reload on the main thread, with the cache write) against
// bare libcurl GETs of the same URL, both against the demo service on loopback. The two
// alternate request by request, so neither always finds the warmer caches.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "Service.h"
#include "app/network/AsynNetwork.h"
#include "app/network/DistributeBase.h"
#include "app/network/DisToUIDelegateEntity.h"
#include "app/network/RequestEntity.h"
#include "app/network/UIReloadDataDelegate.h"
#include "app/service/AnswerRecords.h"
#include "app/service/EntityBase.h"
#include "app/service/ServiceBase.h"
#include "app/utility/FilePath.h"
#include "sys/Files.h"
#include "sys/Paths.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"

using namespace orv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRequests = 1000;

// A reloading owner, as the library's owners are: every result becomes a reload record.
class ReloadingOwner : public DistributeBase {
public:
    // The base handles the result first, and only then is the same result sent on to the delegate.
    void RequestFinish(std::shared_ptr<RequestEntity> result) override {
        DistributeBase::RequestFinish(result);
        sendInfoToUI(result);
    }
};

// The benchmark waits on done and judges by ok. A reload counts as good only with return type 0
// and the network as its source, so an answer served from the cache fails the run. ok is written
// before done, so it is settled by the time the wait ends.
class Screen : public UIReloadDataDelegate {
public:
    void ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) override {
        ok = reload->returnType() == 0 && reload->dataSourceType() == DisToUIDelegateEntity::kSourceNetwork;
        done = true;
    }
    bool done = false, ok = false;
};

// libcurl may deliver one body in several pieces, so they are appended. Returning any other number
// than the bytes received would make it abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Sorts its own copy and takes the nearest rank. For 1000 values, p = 0.5 gives index 500 and p =
// 0.99 gives index 989. The vector must not be empty, since size() - 1 would wrap; that is why
// write and rewrite are tested before they are passed in.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

template <class F>
double microseconds(F&& f) {
    auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void RoadAgainstBareCurl(benchmark::State& state) {
    // The process id in the name keeps two runs in the same directory apart. The whole directory
    // is deleted at the end.
    std::string scratch = std::filesystem::current_path() / ("bench-road-" + std::to_string(::getpid()));
    sys::Settings::shared().set("data-dir", scratch);
    // Paths are reloaded after the setting changes, so that the cache goes to the scratch
    // directory.
    sys::Paths::reload();
    demo::Service service;
    if (auto error = service.start(0)) {
        state.SkipWithError(error->c_str());
        return;
    }
    // The hosts can be set only now, because the service's addresses depend on the port it got
    // when it started.
    sys::Settings::shared().set("rest-host", service.restBase());
    sys::Settings::shared().set("list-host", service.listBase());
    auto& loop = sys::RunLoop::main();

    auto screen = std::make_shared<Screen>();
    auto owner = std::make_shared<ReloadingOwner>();
    owner->setReloadDelegate(screen);
    // Built with the same base parameters as the application's requests, so that the bare GET asks
    // for the same thing as the road.
    std::string url = AsynNetwork::buildUrl(service.restBase() + "/rest/channel/all",
                                            *BaseRequestEntity::baseRequestParameters());

    // One handle serves all the bare requests, which lets libcurl reuse its connection between
    // them.
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    std::vector<double> road, bare;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            auto oneRoad = [&] {
                // Cleared before asking; a true left from the previous request would end the wait
                // at once.
                screen->done = false;
                owner->askInfoWithRequestEntity(DistributeBase::createBaseRequestWithRequestType(3, 2, {}));
                loop.runUntil([&] { return screen->done; }, 10);
            };
            auto oneBare = [&] {
                // collect only appends, so the previous answer has to be removed first.
                body.clear();
                curl_easy_perform(curl);
            };
            if (i % 2) {
                road.push_back(microseconds(oneRoad));
                bare.push_back(microseconds(oneBare));
            } else {
                bare.push_back(microseconds(oneBare));
                road.push_back(microseconds(oneRoad));
            }
            if (!screen->ok) {
                state.SkipWithError("the road did not answer from the network");
                curl_easy_cleanup(curl);
                return;
            }
        }
    }

    // Where the road's extra time goes: its steps timed alone on the same answer.
    // The demo answers the same channel list every time, so the road's cache write only renews
    // the file; a changed answer costs a new file, timed here by alternating with an empty list.
    std::vector<double> parse, decode, write, rewrite;
    std::string cachePath = *FilePath::defaultPath().getChannelListPath();
    std::string className = AnswerRecords::channels().value_or("");
    for (int i = 0; i < 200; ++i) {
        std::optional<sys::Json> answer;
        // body still holds the answer of the last bare GET, so all 200 rounds parse the same text.
        parse.push_back(microseconds([&] { answer = sys::parseJson(body); }));
        RecordPtr record;
        decode.push_back(microseconds([&] {
            record = RecordClass::create(className);
            if (record && answer) record->loadFromDic((*answer)["data"]);
        }));
        // Without a record there is nothing to write. write and rewrite then stay empty and are
        // printed as 0.
        if (!record) continue;
        write.push_back(microseconds([&] { ServiceBase::writeCacheWithEntity(record, cachePath); }));
        auto other = RecordClass::create(className);
        rewrite.push_back(microseconds([&] { ServiceBase::writeCacheWithEntity(other, cachePath); }));
        // Not timed: it puts the full answer back, so the next round's first write meets unchanged
        // content and its second meets a change.
        ServiceBase::writeCacheWithEntity(record, cachePath);
    }
    curl_easy_cleanup(curl);

    double roadMedian = percentile(road, 0.5), bareMedian = percentile(bare, 0.5);
    double roadP99 = percentile(road, 0.99), bareP99 = percentile(bare, 0.99);
    // A sum of separate medians, so it can exceed the road's real extra time; the remainder
    // printed below is held at 0 for that case. With a road of 900 us, a bare GET of 500 and steps
    // of 300, 100 us are left for hand-offs.
    double steps = percentile(parse, 0.5) + percentile(decode, 0.5) + (write.empty() ? 0 : percentile(write, 0.5));
    state.counters["road_median_us"] = roadMedian;
    state.counters["curl_median_us"] = bareMedian;
    state.counters["median_ratio"] = roadMedian / bareMedian;
    state.counters["p99_ratio"] = roadP99 / bareP99;
    std::printf("\nrequest road vs bare libcurl, %d requests each, alternating\n", kRequests);
    std::printf("  %-28s %10s %10s\n", "", "median us", "p99 us");
    std::printf("  %-28s %10.1f %10.1f\n", "road (ask -> reload)", roadMedian, roadP99);
    std::printf("  %-28s %10.1f %10.1f\n", "bare libcurl GET", bareMedian, bareP99);
    std::printf("  %-28s %10.2f %10.2f   (goal: median <= 1.5)\n", "ratio", roadMedian / bareMedian, roadP99 / bareP99);
    std::printf("  the road's extra %.1f us, by step (medians alone):\n", roadMedian - bareMedian);
    std::printf("    %-26s %10.1f\n", "JSON parse", percentile(parse, 0.5));
    std::printf("    %-26s %10.1f\n", "record decode", percentile(decode, 0.5));
    std::printf("    %-26s %10.1f\n", "cache write, same answer", write.empty() ? 0.0 : percentile(write, 0.5));
    std::printf("    %-26s %10.1f\n", "hand-offs and the rest", std::max(0.0, roadMedian - bareMedian - steps));
    std::printf("  (the request leaves from the asking thread; the transfer thread decodes, writes the\n"
                "   cache and posts to main: one wake-up more than the bare loop)\n");
    std::printf("  a changed answer's cache write alone: %.1f us\n", rewrite.empty() ? 0.0 : percentile(rewrite, 0.5));
    service.stop();
    std::filesystem::remove_all(scratch);
}

// One iteration already holds kRequests pairs, so the library is kept from repeating it.
BENCHMARK(RoadAgainstBareCurl)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The main run loop is first asked for here, on the main thread, before the benchmark starts
    // the service.
    sys::RunLoop::main();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
