/*
 * Drives the process-wide HTTP client against a server on the loopback address and checks the
 * results it hands back. Queued requests end in a report to a delegate on the client's callback
 * thread, so a test waits on its recorder before reading; perform instead blocks and returns the
 * response as a value. Where order matters, a test holds a request at a server gate, acts while it
 * hangs there, and then opens the gate. Queues, the cookie jar and the time-out scale outlive a
 * single test, hence the distinct queue names and the resetting of jar and scale. Shutdown runs in
 * a child process, as it would end queued work for the tests after it.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "Recorder.h"
#include "support/TestEnvironment.h"
#include "support/GzipForTests.h"
#include "sys/Http.h"
#include "sys/HttpCookieStore.h"

namespace {

// The request does not keep the recorder alive, so the caller must hold its own pointer until the
// report is in. Fields left alone here keep the client's defaults, including the ten-second
// time-out.
sys::HttpRequest requestFor(const std::string& url, const std::shared_ptr<Recorder>& recorder) {
    sys::HttpRequest request;
    request.url = url;
    request.delegate = recorder;
    return request;
}

// Gives a wrongly delivered report the time to show up; short, as it only guards a negative.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

// Nine characters of three bytes each, 27 bytes of valid UTF-8. The body tests rely on that
// validity when no usable charset is named.
const std::string chinese = "中文频道：体育新闻";

}  // namespace

// Five gated requests on a queue of width three: a, b and c hang in their handlers while d and e
// wait. Opening one gate must let exactly one more request through, and it must be the oldest one
// waiting.
TEST(HttpQueue, RunsAtMostItsWidthAndStartsWaitingRequestsInOrder) {
    LoopbackServer server;
    auto recorder = std::make_shared<Recorder>();
    auto queue = sys::Http::shared().queue("width-test", 3);
    EXPECT_EQ(queue->width(), 3);
    for (auto name : {"a", "b", "c", "d", "e"}) {
        auto request = requestFor(server.url(std::string("/gate/") + name), recorder);
        // Stored as std::string on purpose: the any_cast below needs the exact type and would
        // throw on the const char* that the loop variable is.
        request.userInfo = std::string(name);
        queue->add(request);
    }
    ASSERT_TRUE(server.waitStarted("a"));
    ASSERT_TRUE(server.waitStarted("b"));
    ASSERT_TRUE(server.waitStarted("c"));
    // The three waits above prove that a, b and c are in; this pause gives a wrongly started d
    // time to show itself before the check that it has not.
    settle();
    EXPECT_FALSE(server.hasStarted("d"));
    EXPECT_EQ(server.runningCount(), 3);

    // Opening b rather than a shows that the free place does not depend on which of the running
    // requests ends first.
    server.openGate("b");
    ASSERT_TRUE(server.waitStarted("d"));
    // The server seeing d does not mean that b's report has been delivered, as that happens on
    // another thread; without this wait only() could return an empty report.
    ASSERT_TRUE(recorder->waitForCount(1));
    EXPECT_EQ(std::any_cast<std::string>(recorder->only().result.userInfo), "b");
    EXPECT_FALSE(server.hasStarted("e"));   // d took the one free place, e still waits its turn

    // e may not have reached the server yet. An opened gate stays open, so e passes straight
    // through when it gets there.
    for (auto name : {"a", "c", "d", "e"}) server.openGate(name);
    ASSERT_TRUE(recorder->waitForCount(5));
    for (const auto& report : recorder->reports()) {
        EXPECT_FALSE(report.failed);
        EXPECT_EQ(report.result.response.status, 200);
    }
}

// Mixes two queues and two kinds of failure, one from the network and one from a refused scheme,
// to show that none of these routes reports from a thread of its own.
TEST(HttpQueue, ReportsEveryEndOnTheOneCallbackThread) {
    LoopbackServer server;
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    auto recorder = std::make_shared<Recorder>();
    auto road = sys::Http::shared().queue("road-test", 3);
    auto shared = sys::Http::shared().sharedQueue();
    EXPECT_EQ(shared->width(), 4);
    road->add(requestFor(server.url("/ok"), recorder));
    shared->add(requestFor(server.url("/ok"), recorder));
    road->add(requestFor("http://127.0.0.1:" + std::to_string(test::freePort()) + "/", recorder));
    road->add(requestFor("ftp://127.0.0.1/file", recorder));   // fails before reaching curl
    ASSERT_TRUE(recorder->waitForCount(4));
    // One snapshot for all checks: reports() returns a copy, so begin() and end() taken from two
    // calls would belong to different vectors.
    auto reports = recorder->reports();
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.failed; }), 2);
    for (const auto& report : reports) {
        EXPECT_TRUE(report.onCallbackThread);
        EXPECT_FALSE(report.onMainThread);
        EXPECT_EQ(report.thread, reports.front().thread);
        // The headers callback must have come before the end report exactly when there was an
        // answer: both good requests have a status, while the refused connection and the ftp
        // address have 0 and no headers.
        EXPECT_EQ(report.hadHeaders, report.result.response.status != 0);
    }
    // The test's own thread must answer no, otherwise the yes recorded with each report would
    // prove nothing.
    EXPECT_FALSE(sys::Http::isCallbackThread());
}

// With a width of one, the first request holds the place and the other two are in line, so one
// cancel hits a waiting request and one a request in transfer. cancel returns true just for the
// call that really stops something.
TEST(HttpQueue, ACancelledRequestReportsNothing) {
    LoopbackServer server;
    auto recorder = std::make_shared<Recorder>();
    auto queue = sys::Http::shared().queue("cancel-test", 1);
    auto running = queue->add(requestFor(server.url("/gate/running"), recorder));
    auto waiting = queue->add(requestFor(server.url("/gate/waiting"), recorder));
    auto last = queue->add(requestFor(server.url("/gate/last"), recorder));
    // Without this wait the first request might still be on its way to the server, and the cancel
    // below would not be sure to hit a live transfer.
    ASSERT_TRUE(server.waitStarted("running"));

    EXPECT_TRUE(sys::Http::shared().cancel(waiting));   // still waiting for its place
    EXPECT_FALSE(sys::Http::shared().cancel(waiting));
    EXPECT_TRUE(sys::Http::shared().cancel(running));   // in the middle of its transfer
    EXPECT_FALSE(sys::Http::shared().cancel(running));

    // The cancelled transfer frees its place for the next request in line.
    ASSERT_TRUE(server.waitStarted("last"));
    // Lets the handler of the cancelled request finish, so that a late answer has its chance to be
    // reported wrongly before the count is checked.
    server.openGate("running");
    server.openGate("last");
    ASSERT_TRUE(recorder->waitForCount(1));
    settle();
    auto reports = recorder->reports();
    ASSERT_EQ(reports.size(), 1u);
    // Ids come from add, so this ties the single report to the third request and not to one of the
    // cancelled ones.
    EXPECT_EQ(reports[0].result.id, last);
    EXPECT_FALSE(server.hasStarted("waiting"));
    EXPECT_FALSE(sys::Http::shared().cancel(last));   // already reported
    EXPECT_FALSE(sys::Http::shared().cancel(987654321));
}

// Width one fixes the order of the reports: the refused connection must end first and give up its
// place before the good request can run, so indexes 0 and 1 can be checked directly.
TEST(HttpQueue, AFailureDoesNotStopTheRestOfTheQueue) {
    LoopbackServer server;
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    auto recorder = std::make_shared<Recorder>();
    auto queue = sys::Http::shared().queue("failure-test", 1);
    queue->add(requestFor("http://127.0.0.1:" + std::to_string(test::freePort()) + "/", recorder));
    queue->add(requestFor(server.url("/ok"), recorder));
    ASSERT_TRUE(recorder->waitForCount(2));
    auto reports = recorder->reports();
    EXPECT_TRUE(reports[0].failed);
    EXPECT_FALSE(reports[1].failed);
    EXPECT_EQ(reports[1].result.response.text, "ok");
}

// The request is already in transfer when its delegate goes, so the client has to find the
// delegate missing at the moment of reporting. Getting through the pause without a crash is part
// of the check.
TEST(HttpQueue, DelegateThatHasGoneHearsNothing) {
    LoopbackServer server;
    auto recorder = std::make_shared<Recorder>();
    auto queue = sys::Http::shared().queue("gone-test", 2);
    queue->add(requestFor(server.url("/gate/gone"), recorder));
    ASSERT_TRUE(server.waitStarted("gone"));
    std::weak_ptr<Recorder> weak = recorder;
    // Drops the last strong reference. Had the queue or the running transfer kept one, the weak
    // pointer below would not be expired.
    recorder.reset();
    EXPECT_TRUE(weak.expired());   // the client holds its delegate weakly
    server.openGate("gone");
    settle();
}

// One way for a request to fail, with the code and HTTP status its report must carry.
struct FailureCase {
    const char* name;
    const char* path;            // on the loopback server; "" for a port nobody listens on
    // In seconds, before the global scale is applied.
    double timeout;
    sys::HttpErrorCode code;
    // The last status received before the failure, or 0 when no answer came at all. A failure
    // after the headers, such as a body that is too large, still carries its 200.
    long status;
};

// Starts all cases at once on one queue and then checks them in table order. They end in any
// order, so each case has its own recorder, found again by its index.
TEST(HttpFailures, EndAsFailuresWithDomainCodeAndText) {
    LoopbackServer server;
    server.server.Get("/unauthorized", [](const httplib::Request&, httplib::Response& res) {
        res.status = 401;
        res.set_content("who are you", "text/plain");
    });
    server.server.Get("/cut-gzip", [](const httplib::Request&, httplib::Response& res) {
        // Half of the packed bytes are sent as a complete body whose length matches its header.
        // The transfer itself therefore succeeds, and the damage shows when the gzip stream stops
        // before its end.
        std::string packed = test::gzipped(std::string(4000, 'x') + "tail", Z_BEST_COMPRESSION);
        res.set_header("Content-Encoding", "gzip");
        res.set_content(packed.substr(0, packed.size() / 2), "application/octet-stream");
    });
    // The first hop is a normal 302; following it would leave http for another scheme. The client
    // must refuse, and the report keeps the 302 of the answer that pointed there.
    server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    server.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // Twice the bound of 100000 that the requests set below, with the size known from the start of
    // the answer.
    server.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(200000, 'h'), "application/octet-stream");
    });
    server.server.Get("/huge-unsized", [](const httplib::Request&, httplib::Response& res) {
        // Sent in chunks without a total length, so the client has to count what arrives. Ten
        // chunks of 10000 bytes make 100000, and the eleventh brings 110000, which is over the
        // bound. The provider would stop by itself at offset 200000, after twenty chunks.
        res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 200000) {
                sink.done();
                return true;
            }
            std::string chunk(10000, 'u');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    // 200000 equal bytes pack into a few hundred, far below the bound. The case fails as it should
    // just if the bound is applied to the inflated size and not to the bytes on the wire.
    server.server.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(test::gzipped(std::string(200000, 'b'), Z_BEST_COMPRESSION), "application/octet-stream");
    });
    const FailureCase cases[] = {
        {"refused", "", 10, sys::HttpErrorCode::ConnectionFailure, 0},
        {"time-out", "/gate/never", 0.2, sys::HttpErrorCode::TimedOut, 0},
        {"401", "/unauthorized", 10, sys::HttpErrorCode::Authentication, 401},
        {"truncated gzip", "/cut-gzip", 10, sys::HttpErrorCode::BadContent, 200},
        {"redirect to file", "/to-file", 10, sys::HttpErrorCode::InvalidRequest, 302},
        {"redirect loop", "/loop", 10, sys::HttpErrorCode::TooManyRedirects, 302},
        {"body over the bound", "/huge", 10, sys::HttpErrorCode::BodyTooLarge, 200},
        {"unsized body over the bound", "/huge-unsized", 10, sys::HttpErrorCode::BodyTooLarge, 200},
        {"gzip inflating over the bound", "/bomb", 10, sys::HttpErrorCode::BodyTooLarge, 200},
    };
    // The port is picked once, before any request is queued, and has no listener, so the
    // connection is refused at once instead of timing out.
    std::string refused = "http://127.0.0.1:" + std::to_string(test::freePort()) + "/";
    auto queue = sys::Http::shared().queue("failures", 8);
    std::vector<std::shared_ptr<Recorder>> recorders;
    for (const auto& c : cases) {
        recorders.push_back(std::make_shared<Recorder>());
        auto request = requestFor(*c.path ? server.url(c.path) : refused, recorders.back());
        request.timeout = c.timeout;
        // The same bound for every case; the bodies of the cases that test something else stay
        // well below it.
        request.maxBodyBytes = 100000;
        queue->add(request);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        ASSERT_TRUE(recorders[i]->waitForCount(1)) << c.name;
        auto report = recorders[i]->only();
        EXPECT_TRUE(report.failed) << c.name;
        // Stops here when the error is absent, because the checks after it dereference it.
        ASSERT_TRUE(report.result.response.error) << c.name;
        EXPECT_EQ(report.result.response.error->code, c.code) << c.name;
        EXPECT_EQ(report.result.response.error->domain, "orvaline.http") << c.name;
        EXPECT_FALSE(report.result.response.error->description.empty()) << c.name;
        EXPECT_EQ(report.result.response.status, c.status) << c.name;
    }
}

// The scale must shorten the default time-out, and a new request must wake a transfer thread that
// sits idle. Either one failing would push the total past the one-second limit checked below.
TEST(HttpFailures, TimeOutsFollowTheGlobalScale) {
    LoopbackServer server;
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    auto queue = sys::Http::shared().queue("scaled", 1);
    // One request first, so the transfer thread is idle, waiting a whole second, when the next comes.
    auto first = std::make_shared<Recorder>();
    queue->add(requestFor(server.url("/ok"), first));
    ASSERT_TRUE(first->waitForCount(1));
    sys::Http::setTimeoutScale(0.02);   // the default ten seconds become a fifth of one
    auto recorder = std::make_shared<Recorder>();
    auto started = std::chrono::steady_clock::now();
    // The handler would hold this gate for up to three seconds, so an answer from the server
    // cannot be what ends the request within the limit.
    queue->add(requestFor(server.url("/gate/slow"), recorder));
    ASSERT_TRUE(recorder->waitForCount(1));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    ASSERT_TRUE(recorder->only().result.response.error);
    EXPECT_EQ(recorder->only().result.response.error->code, sys::HttpErrorCode::TimedOut);
    // The scale is shared by the whole process; back at 1, later tests get their full ten seconds.
    sys::Http::setTimeoutScale(1);
}

// A 500 goes to requestFinished with its page readable, unlike the 401 in the failure table, which
// ends as an authentication failure.
TEST(HttpAnswers, AServerErrorIsAFinishedRequestWithItsBody) {
    LoopbackServer server;
    server.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("<html>服务器错误</html>", "text/html; charset=utf-8");
    });
    auto recorder = std::make_shared<Recorder>();
    sys::Http::shared().queue("errors", 3)->add(requestFor(server.url("/broken"), recorder));
    ASSERT_TRUE(recorder->waitForCount(1));
    auto report = recorder->only();
    EXPECT_FALSE(report.failed);
    EXPECT_EQ(report.result.response.status, 500);
    EXPECT_EQ(report.result.response.text, "<html>服务器错误</html>");
}

// A body as the server sends it and the UTF-8 text the client must make of it.
struct BodyCase {
    const char* name;
    // The bytes before packing; the handler compresses them when gzip is set.
    std::string bytes;
    std::string contentType;
    bool gzip;
    std::string expectedText;
};

// Inflating comes first and decoding second, as the packed GBK case needs both. A named charset is
// used whatever its case or quoting; with none, or one that is unknown, valid UTF-8 is kept and
// other bytes are read as Latin-1.
TEST(HttpAnswers, BodiesAreInflatedAndDecodedToUtf8) {
    // Two bytes a character: D6 D0 is 中, CE C4 is 文, C6 B5 is 频 and B5 C0 is 道.
    std::string gbk = "\xD6\xD0\xCE\xC4\xC6\xB5\xB5\xC0";   // 中文频道
    // A lone E9 at the end is not valid UTF-8, so without a charset it has to be read as Latin-1,
    // where it is é.
    std::string latin1 = "caf\xE9";
    const BodyCase cases[] = {
        {"gzip", chinese, "application/octet-stream; charset=utf-8", true, chinese},
        {"chinese without charset", chinese, "application/octet-stream", false, chinese},
        {"gbk with charset", gbk, "text/plain; charset=gbk", false, "中文频道"},
        {"gzip, quoted upper-case charset", gbk, "application/octet-stream; Charset=\"GBK\"", true, "中文频道"},
        {"latin-1 without charset", latin1, "application/octet-stream", false, "café"},
        {"unknown charset", chinese, "text/plain; charset=no-such-set", false, chinese},
    };
    // Pre-compressed bodies go as octet streams: the server would compress a text type again.
    LoopbackServer server;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // The case is captured by copy, so the handler, which runs later on a server thread, does
        // not depend on the loop's reference.
        server.server.Get("/body/" + std::to_string(i), [c](const httplib::Request&, httplib::Response& res) {
            if (c.gzip) res.set_header("Content-Encoding", "gzip");
            res.set_content(c.gzip ? test::gzipped(c.bytes, Z_BEST_COMPRESSION) : c.bytes, c.contentType.c_str());
        });
    }
    auto queue = sys::Http::shared().queue("bodies", 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto recorder = std::make_shared<Recorder>();
        queue->add(requestFor(server.url("/body/" + std::to_string(i)), recorder));
        ASSERT_TRUE(recorder->waitForCount(1)) << cases[i].name;
        auto report = recorder->only();
        EXPECT_FALSE(report.failed) << cases[i].name;
        EXPECT_EQ(report.result.response.text, cases[i].expectedText) << cases[i].name;
    }
}

// After a 302 the client must switch to GET and drop the body, and must report the address it
// ended at rather than the one it was given.
TEST(HttpAnswers, RedirectAfterPostContinuesAsGet) {
    LoopbackServer server;
    std::string postedBody;
    server.server.Post("/submit", [&](const httplib::Request& req, httplib::Response& res) {
        // Written on a server thread. The test reads it after the report, which cannot arrive
        // before this handler has answered.
        postedBody = req.body;
        res.set_redirect("/landing");   // 302
    });
    server.server.Get("/landing", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method + " body=" + req.body, "text/plain");
    });
    auto recorder = std::make_shared<Recorder>();
    auto request = requestFor(server.url("/submit"), recorder);
    request.method = sys::HttpMethod::Post;
    // Already percent-encoded; the server must receive these very characters, neither encoded
    // again nor decoded.
    request.body = "comment=%E5%A5%BD";
    sys::Http::shared().queue("redirects", 3)->add(request);
    ASSERT_TRUE(recorder->waitForCount(1));
    auto report = recorder->only();
    EXPECT_FALSE(report.failed);
    EXPECT_EQ(postedBody, "comment=%E5%A5%BD");
    // The landing page echoes method and body, so the empty part after the equals sign shows that
    // the posted text was not sent again.
    EXPECT_EQ(report.result.response.text, "GET body=");
    EXPECT_EQ(report.result.response.finalUrl, server.url("/landing"));
}

// The server answers with the client's port number. A reused connection keeps its port, while a
// new one would normally get another, so three equal answers mean one connection.
TEST(HttpAnswers, ConnectionsAreKeptAliveWithinAQueue) {
    LoopbackServer server;
    server.server.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(req.remote_port), "text/plain");
    });
    // Width one, and a wait after each request, leave no reason for a second connection. The
    // requests must also follow quickly, as the server closes a connection after one idle second.
    auto queue = sys::Http::shared().queue("keep-alive", 1);
    std::vector<std::string> ports;
    for (int i = 0; i < 3; ++i) {
        auto recorder = std::make_shared<Recorder>();
        queue->add(requestFor(server.url("/port"), recorder));
        ASSERT_TRUE(recorder->waitForCount(1));
        ports.push_back(recorder->only().result.response.text);
    }
    EXPECT_EQ(ports[0], ports[1]);
    EXPECT_EQ(ports[1], ports[2]);
}

// The server echoes three headers joined by bars: User-Agent, Accept-Encoding and X-Probe. A
// header that was not sent leaves its field empty.
TEST(HttpHeadersSent, DefaultsRequestHeadersAndGzipOnly) {
    LoopbackServer server;
    server.server.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("User-Agent") + "|" + req.get_header_value("Accept-Encoding") + "|" +
                            req.get_header_value("X-Probe"),
                        "text/plain");
    });
    sys::Http::shared().setDefaultHeader("User-Agent", "Orvaline 1.0.2 (test)");
    auto queue = sys::Http::shared().queue("headers", 3);

    auto plain = std::make_shared<Recorder>();
    auto request = requestFor(server.url("/headers"), plain);
    // The encodings asked for here must not reach the server: the client sends gzip in their
    // place.
    request.headers = {{"X-Probe", "one"}, {"Accept-Encoding", "br, deflate"}};
    queue->add(request);
    ASSERT_TRUE(plain->waitForCount(1));
    EXPECT_EQ(plain->only().result.response.text, "Orvaline 1.0.2 (test)|gzip|one");

    auto own = std::make_shared<Recorder>();
    request = requestFor(server.url("/headers"), own);
    // Written in lower case to show that header names are matched without regard to case: the
    // request's value replaces the default instead of being sent beside it.
    request.headers = {{"user-agent", "Mine"}};
    queue->add(request);
    ASSERT_TRUE(own->waitForCount(1));
    EXPECT_EQ(own->only().result.response.text, "Mine|gzip|");
}

// Follows one cookie through the shared jar: stored from an answer, sent again, left out on
// demand, visible outside the queue, and gone after deletion.
TEST(HttpCookies, SetByOneRequestSentByTheNextUntilDeleted) {
    LoopbackServer server;
    server.server.Get("/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "sid=abc123; Path=/");
        res.set_content("in", "text/plain");
    });
    server.server.Get("/whoami", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("cookie=" + req.get_header_value("Cookie"), "text/plain");
    });
    auto queue = sys::Http::shared().queue("cookies", 3);
    // Runs one request to its end and returns the body. It uses EXPECT because the ASSERT macros
    // return without a value, which a lambda returning a string does not allow.
    auto fetch = [&](const std::string& path, bool useCookies) {
        auto recorder = std::make_shared<Recorder>();
        auto request = requestFor(server.url(path), recorder);
        request.useCookies = useCookies;
        queue->add(request);
        EXPECT_TRUE(recorder->waitForCount(1)) << path;
        return recorder->only().result.response.text;
    };
    auto& store = sys::HttpCookieStore::shared();
    fetch("/login", true);
    EXPECT_EQ(fetch("/whoami", true), "cookie=sid=abc123");
    // Leaving cookies out concerns this one request; the jar still holds the cookie, as the
    // synchronous request below shows.
    EXPECT_EQ(fetch("/whoami", false), "cookie=");

    // The synchronous path and the web view see the same jar.
    sys::HttpRequest sync;
    sync.url = server.url("/whoami");
    EXPECT_EQ(sys::Http::shared().perform(sync).text, "cookie=sid=abc123");
    // The cookie was set with Path=/, so it applies to a page that was never fetched. It named no
    // domain and so belongs to its host alone, which is why the other host gets nothing.
    auto forUrl = store.cookiesForUrl(server.url("/any/page"));
    ASSERT_EQ(forUrl.size(), 1u);
    EXPECT_EQ(forUrl[0].name, "sid");
    EXPECT_EQ(forUrl[0].value, "abc123");
    EXPECT_TRUE(store.cookiesForUrl("http://other.example/").empty());

    store.deleteAll();
    EXPECT_TRUE(store.cookies().empty());
    EXPECT_EQ(fetch("/whoami", true), "cookie=");

    sys::HttpCookie set;
    // Host without port: cookies are not bound to a port, so this one matches whichever port the
    // server was given.
    set.domain = "127.0.0.1";
    set.name = "lang";
    set.value = "zh";
    store.setCookie(set);
    EXPECT_EQ(fetch("/whoami", true), "cookie=lang=zh");
    // The jar is shared, so it is emptied again for the tests that follow.
    store.deleteAll();
}

// perform needs neither queue nor delegate. The echo shows what was really sent, and the 201 shows
// that success is not limited to 200.
TEST(HttpSynchronous, SendsMethodHeadersAndBodyAsGivenOnTheCallingThread) {
    LoopbackServer server;
    std::thread::id handlerSeen;
    server.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 201;
        res.set_header("X-Answer", "yes");
        res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                            req.get_header_value("X-Probe") + "|" + req.body,
                        "text/plain; charset=utf-8");
    });
    sys::HttpRequest request;
    request.url = server.url("/echo");
    request.method = sys::HttpMethod::Post;
    request.headers = {{"X-Probe", "sync"}};
    request.body = std::string("a=1&b=") + chinese;
    auto response = sys::Http::shared().perform(request);
    EXPECT_FALSE(response.failed());
    EXPECT_EQ(response.status, 201);
    // Set as X-Answer and looked up in lower case: the lookup ignores case.
    EXPECT_EQ(response.header("x-answer"), "yes");
    // The empty field between the first two bars is Content-Type. libcurl adds a form type to a
    // POST by default, so the client has to hold that back.
    EXPECT_EQ(response.text, "POST||sync|a=1&b=" + chinese);   // no form type added to the body
}

// What one request to /moved must return, depending on whether it may follow the redirect.
struct RedirectCase {
    const char* name;
    bool follow;
    long status;
    std::string text;
    std::string finalPath;
    // Where an unfollowed redirect points; empty when it was followed, since nothing is left to go
    // to.
    std::string redirectPath;
};

// An unfollowed 302 is a finished answer and not a failure. Its finalUrl stays at the address
// asked for, and redirectUrl tells the caller where to go next.
TEST(HttpSynchronous, FollowsRedirectsUnlessAskedNotTo) {
    LoopbackServer server;
    server.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/here"); });
    server.server.Get("/here", [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
    const RedirectCase cases[] = {
        {"followed", true, 200, "here", "/here", ""},
        {"not followed", false, 302, "", "/moved", "/here"},
    };
    for (const auto& c : cases) {
        sys::HttpRequest request;
        request.url = server.url("/moved");
        request.followRedirects = c.follow;
        auto response = sys::Http::shared().perform(request);
        EXPECT_FALSE(response.failed()) << c.name;
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_EQ(response.text, c.text) << c.name;
        EXPECT_EQ(response.finalUrl, server.url(c.finalPath)) << c.name;
        // The server sends the relative /here, yet a full address is expected, so the client must
        // resolve it. An empty path is compared with an empty string, because server.url would
        // turn it into the server's base address.
        EXPECT_EQ(response.redirectUrl, c.redirectPath.empty() ? "" : server.url(c.redirectPath)) << c.name;
    }
}

// Nothing is thrown: the caller finds the error in the response, with status 0 and no body. The
// first address fails at the connection, the next two for their scheme and the last for its
// missing host.
TEST(HttpSynchronous, FailuresComeBackAsValues) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::freePort()) + "/";
    struct Case {
        std::string url;
        sys::HttpErrorCode code;
    } cases[] = {
        {refused, sys::HttpErrorCode::ConnectionFailure},
        {"file:///etc/passwd", sys::HttpErrorCode::InvalidRequest},
        {"gopher://127.0.0.1/", sys::HttpErrorCode::InvalidRequest},
        {"http://", sys::HttpErrorCode::InvalidRequest},
    };
    for (const auto& c : cases) {
        sys::HttpRequest request;
        request.url = c.url;
        auto response = sys::Http::shared().perform(request);
        ASSERT_TRUE(response.failed()) << c.url;
        EXPECT_EQ(response.error->code, c.code) << c.url;
        EXPECT_EQ(response.status, 0) << c.url;
        EXPECT_TRUE(response.body.empty()) << c.url;
    }
}

namespace {

// Sends the next request and cancels a waiting one from inside its own report.
class Chainer : public sys::HttpDelegate {
public:
    // These three are filled in before the first request is added, because the callback thread
    // reads them without a lock.
    std::shared_ptr<sys::HttpQueue> queue;
    std::shared_ptr<Recorder> next;
    std::string nextUrl;
    // Atomic because the test thread stores the id after the first request is already under way,
    // while the callback thread reads it.
    std::atomic<sys::HttpRequestId> toCancel{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> reported{false};

    // Both calls re-enter the client from its own callback thread and would hang if it held a lock
    // they need while reporting. Cancelling comes first because, at width one, the added request
    // would otherwise queue behind one whose gate stays shut.
    void requestFinished(const sys::HttpResult&) override {
        cancelled = sys::Http::shared().cancel(toCancel);
        auto request = requestFor(nextUrl, next);
        queue->add(request);
        reported = true;
    }
    // Starts nothing further, so a failure of the first request shows in the test as a wait on the
    // next recorder that runs out.
    void requestFailed(const sys::HttpResult&) override { reported = true; }
};

}  // namespace

// At width one the first request is held at its gate with a second behind it. Its report cancels
// the second and queues a third, which can then run.
TEST(HttpQueue, ReportsMayCallBackIntoTheClient) {
    LoopbackServer server;
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    auto queue = sys::Http::shared().queue("reentry", 1);
    auto chainer = std::make_shared<Chainer>();
    auto bystander = std::make_shared<Recorder>();
    chainer->queue = queue;
    chainer->next = std::make_shared<Recorder>();
    chainer->nextUrl = server.url("/ok");
    sys::HttpRequest first;
    first.url = server.url("/gate/first");
    first.delegate = chainer;
    queue->add(first);
    chainer->toCancel = queue->add(requestFor(server.url("/gate/never"), bystander));
    // Opened after toCancel is set: any earlier, the report could run with the id still 0 and
    // cancel nothing.
    server.openGate("first");
    ASSERT_TRUE(chainer->next->waitForCount(1));
    // Set before the third request was added, so it is settled once that request has reported.
    EXPECT_TRUE(chainer->cancelled);
    EXPECT_EQ(chainer->next->only().result.response.text, "ok");
    EXPECT_TRUE(bystander->reports().empty());
}

namespace {

// Holds the callback thread inside its report until told to let go.
class SlowReader : public sys::HttpDelegate {
public:
    void requestFinished(const sys::HttpResult&) override { hold(); }
    void requestFailed(const sys::HttpResult&) override { hold(); }
    // False when no report has begun within five seconds.
    bool waitEntered() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return entered_; });
    }
    // The release is lasting: a report that comes later passes through hold without waiting.
    void letGo() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    // Tells the test that the report has begun, then blocks. Waiting gives up the mutex, which
    // letGo needs to get in. The five-second ceiling frees the callback thread even when a failed
    // test does not call letGo.
    void hold() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return released_; });
    }
    // Guards both flags; one condition variable serves both directions, since each waiter checks
    // its own flag.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false, released_ = false;
};

}  // namespace

// Starting a transfer must not depend on the callback thread, or one slow delegate would hold up
// every queue.
TEST(HttpQueue, ARequestLeavesAtOnceWhileTheCallbackThreadIsBusy) {
    LoopbackServer server;
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    auto queue = sys::Http::shared().queue("busy-reports", 3);
    auto reader = std::make_shared<SlowReader>();
    sys::HttpRequest first;
    first.url = server.url("/ok");
    first.delegate = reader;
    queue->add(first);
    ASSERT_TRUE(reader->waitEntered());
    // The one callback thread is stuck in a report; the next request must still reach the server.
    auto recorder = std::make_shared<Recorder>();
    queue->add(requestFor(server.url("/gate/next"), recorder));
    // Two seconds is less than the five for which the reader holds on, so a pass cannot come from
    // that hold running out. EXPECT lets the test go on to release the reader even when this
    // fails.
    EXPECT_TRUE(server.waitStarted("next", 2));
    // Has to come before the wait below: the second report is delivered by the very thread that is
    // being held.
    reader->letGo();
    server.openGate("next");
    ASSERT_TRUE(recorder->waitForCount(1));
    EXPECT_EQ(recorder->only().result.response.status, 200);
}

TEST(HttpShutdown, JoinsPromptlyDropsReportsAndLeavesSynchronousRequestsWorking) {
    // Runs the child as a fresh start of the test program rather than a bare fork, which would be
    // unreliable with the threads that earlier tests have left running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells which step failed: 2 the held request did not start, 3 shutdown took
    // over 500 ms, 4 a report still came, 5 the synchronous request did not work. The gate can
    // hold for three seconds, so shutdown has to break off the transfer to be in time. The request
    // added afterwards must be dropped without a report. std::exit, unlike _Exit, also runs the
    // static destructors, so code 0 covers the end of the process too.
    EXPECT_EXIT(
        {
            LoopbackServer server;
            server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("ok", "text/plain");
            });
            auto recorder = std::make_shared<Recorder>();
            auto queue = sys::Http::shared().queue("closing", 2);
            queue->add(requestFor(server.url("/gate/held"), recorder));
            if (!server.waitStarted("held")) std::_Exit(2);
            auto started = std::chrono::steady_clock::now();
            sys::Http::shared().shutdown();
            if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(500)) std::_Exit(3);
            queue->add(requestFor(server.url("/ok"), recorder));
            settle();
            if (!recorder->reports().empty()) std::_Exit(4);
            sys::HttpRequest sync;
            sync.url = server.url("/ok");
            if (sys::Http::shared().perform(sync).text != "ok") std::_Exit(5);
            server.openGate("held");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
