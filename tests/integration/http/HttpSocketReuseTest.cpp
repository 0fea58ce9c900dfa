// The engine watches its sockets by number, and the kernel gives a closed number to the next
// descriptor any thread of the process opens. These requests end on kept-alive connections, on
// connections that close after one answer, and by cancel, while the main thread keeps opening and
// closing descriptors of its own: a synchronous request's socket, a file, a folder.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

#include "LoopbackServer.h"
#include "Recorder.h"
#include "support/TestEnvironment.h"
#include "sys/Http.h"

namespace {

// Opens and closes descriptors on this thread as fast as it can, so a number the engine frees is
// taken here at once; now and then a synchronous request's socket among them.
void churnDescriptors(const std::string& folder, const std::string& syncUrl, bool withRequest) {
    if (withRequest) {
        sys::HttpRequest sync;
        sync.url = syncUrl;
        EXPECT_EQ(sys::Http::shared().perform(sync).text, "ok");
    }
    for (int i = 0; i < 20; ++i) {
        int file = ::open((folder + "/scratch").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        ::close(file);
        if (DIR* dir = ::opendir(folder.c_str())) ::closedir(dir);
    }
}

int openDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) ++count;
        ::closedir(dir);
    }
    return count;
}

}  // namespace

TEST(HttpSockets, EveryRequestReportsOnceWhileOtherDescriptorsTakeFreedNumbers) {
    LoopbackServer server;
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    const std::string folder = test::freshFolder("descriptors");
    const std::string url = server.url("/ok");
    auto recorder = std::make_shared<Recorder>();
    const int kWidth = 4;
    auto queue = sys::Http::shared().queue("socket-reuse", kWidth);

    struct Mix {
        bool closeConnection;   // the connection ends with the answer, so its socket is closed
        bool cancel;            // cancelled as soon as it has started, which closes its socket too
    };
    const Mix mixes[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}, {true, false}};

    std::set<sys::HttpRequestId> added, cancelled;
    const int kWaves = 200;
    int descriptorsAfterWarmUp = 0;
    for (int wave = 0; wave < kWaves; ++wave) {
        // A wave fits the queue, so each request starts inside add() and a cancel finds it on a
        // socket: connecting, sent, or answered and not yet reported.
        for (int i = 0; i < kWidth; ++i) {
            const Mix& mix = mixes[(wave * kWidth + i) % std::size(mixes)];
            sys::HttpRequest request;
            request.url = url;
            request.delegate = recorder;
            if (mix.closeConnection) request.headers.emplace_back("Connection", "close");
            auto id = queue->add(request);
            added.insert(id);
            if (mix.cancel && sys::Http::shared().cancel(id)) cancelled.insert(id);
            churnDescriptors(folder, url, false);
        }
        const size_t expected = added.size() - cancelled.size();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int turn = 0; recorder->reports().size() < expected && std::chrono::steady_clock::now() < deadline; ++turn)
            churnDescriptors(folder, url, turn % 8 == 0);
        ASSERT_GE(recorder->reports().size(), expected) << "wave " << wave;
        if (wave == 9) descriptorsAfterWarmUp = openDescriptors();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));   // room for a second report, if any

    std::map<sys::HttpRequestId, int> reportsOf;
    for (const auto& report : recorder->reports()) {
        ++reportsOf[report.result.id];
        EXPECT_FALSE(report.failed) << (report.result.response.error ? report.result.response.error->description : "");
        EXPECT_EQ(report.result.response.text, "ok");
    }
    EXPECT_EQ(reportsOf.size(), added.size() - cancelled.size());
    // Kept-alive connections come and go, and both of their ends live in this process; a
    // descriptor lost with each cancel would add dozens.
    EXPECT_LE(openDescriptors(), descriptorsAfterWarmUp + 4 * kWidth);
    for (auto id : added) {
        auto it = reportsOf.find(id);
        EXPECT_EQ(it == reportsOf.end() ? 0 : it->second, cancelled.count(id) ? 0 : 1) << "request " << id;
    }
}
