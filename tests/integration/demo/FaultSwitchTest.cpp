/*
 * Arms faults in the demo service over HTTP and checks how the following requests are answered:
 * with spoiled or replaced bodies, other status codes, delays or refusals. A test names a path in
 * /demo/fault and then requests it; without a times value the fault is spent by one request, and
 * the path answers normally again. Pending faults live in the service, so the order of requests
 * inside a test matters, while the fixture gives each test a service of its own.
 */
#include <chrono>

#include "DemoFixture.h"

namespace {

class FaultSwitchTest : public DemoFixture {
protected:
    // Values with reserved characters must be percent-encoded by the caller. The status check
    // makes a rejected query fail here and not later as a puzzling normal answer.
    void arm(const std::string& query) {
        auto res = get("/demo/fault?" + query);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    // The faults below name this path without its query, so matching looks at the path alone.
    const std::string channels = "/rest/channel/all?cli=iphone&ver=1.0.2&jk=0";
};

TEST_F(FaultSwitchTest, BrokenBodiesReachTheClientAsArmed) {
    auto normal = get(channels);
    ASSERT_TRUE(normal);
    ASSERT_TRUE(sys::parseJson(normal->body));

    arm("path=/rest/channel/all&body=truncated-json");
    auto truncated = get(channels);
    EXPECT_EQ(truncated->status, 200);
    EXPECT_FALSE(sys::parseJson(truncated->body));
    // The cut is at half the bytes, rounded down: a body of 1001 bytes would arrive as its first
    // 500.
    EXPECT_EQ(truncated->body, normal->body.substr(0, normal->body.size() / 2));

    arm("path=/rest/channel/all&body=wrong-charset");
    auto latin = get(channels);
    EXPECT_EQ(latin->get_header_value("Content-Type"), "application/json; charset=iso-8859-1");
    // Only the header lies about the charset; the bytes are the same as in the normal answer.
    EXPECT_EQ(latin->body, normal->body);

    arm("path=/rest/channel/all&body=html-error");
    auto page = get(channels);
    EXPECT_EQ(page->status, 500);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("<html>"), std::string::npos);

    arm("path=/rest/channel/all&status=503&body=%7B%22return%22%3A%22False%22%7D");
    auto literal = get(channels);
    EXPECT_EQ(literal->status, 503);
    EXPECT_EQ(literal->body, R"({"return":"False"})");

    // Used up: the path answers as before.
    EXPECT_EQ(get(channels)->body, normal->body);
}

TEST_F(FaultSwitchTest, TruncatedGzipArrivesCut) {
    // The fixture's client does not inflate, so this body holds the compressed bytes and its size
    // can be halved below.
    auto whole = get(channels, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->get_header_value("Content-Encoding"), "gzip");
    arm("path=/rest/channel/all&body=truncated-gzip");
    // Sent gzip even to a client that did not ask for it, and cut in half.
    auto cut = get(channels);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->get_header_value("Content-Encoding"), "gzip");
    // The length announced is that of the cut body, so the transfer itself completes and the
    // damage lies in the gzip data alone.
    EXPECT_EQ(cut->get_header_value("Content-Length"), std::to_string(whole->body.size() / 2));
    EXPECT_EQ(cut->body, whole->body.substr(0, whole->body.size() / 2));

    arm("path=/rest/channel/all&body=truncated-gzip");
    httplib::Client inflating("127.0.0.1", service.port());
    auto failed = inflating.Get(channels.c_str());
    // A client that inflates may fail outright or hand over a broken body; both are accepted, a
    // readable 200 answer is not.
    EXPECT_FALSE(failed && failed->status == 200 && sys::parseJson(failed->body));
}

TEST_F(FaultSwitchTest, TimesCountRequestsAndClearResets) {
    arm("path=/rest/channel/all&status=500&times=2");
    EXPECT_EQ(get("/rest/program/playing?ch_id=1")->status, 200);   // another path is untouched
    EXPECT_EQ(get(channels)->status, 500);
    EXPECT_EQ(get(channels)->status, 500);
    EXPECT_EQ(get(channels)->status, 200);

    arm("path=/rest/channel/all&status=500&times=5");
    // Two faults on different paths are pending, one with five uses left; a single clear must drop
    // both.
    arm("path=/list/video/&status=502");
    EXPECT_EQ(get("/demo/fault/clear")->status, 200);
    EXPECT_EQ(get(channels)->status, 200);
    EXPECT_EQ(get("/list/video/?videotype=orvaline")->status, 200);
}

TEST_F(FaultSwitchTest, DelayHoldsTheAnswerBack) {
    arm("path=/rest/channel/all&delay=0.4");
    auto begin = std::chrono::steady_clock::now();
    auto slow = get(channels);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->status, 200);
    EXPECT_TRUE(sys::parseJson(slow->body));
    // Only a lower bound is checked, so a slow machine cannot fail the test.
    EXPECT_GE(waited, 0.4);
}

TEST_F(FaultSwitchTest, StopCutsADelayShort) {
    arm("path=/rest/channel/all&delay=60");
    std::thread waiting([&] {
        httplib::Client c("127.0.0.1", service.port());
        c.Get(channels.c_str());
    });
    // Gives the request time to reach the service and sit in its delay before stop() is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto begin = std::chrono::steady_clock::now();
    service.stop();
    waiting.join();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 30.0);
}

TEST_F(FaultSwitchTest, BadSwitchRequestsAreRefused) {
    // In order: no path, no effect, a status that is no number, the service's own /demo paths
    // directly and by prefix, and a star that is not the whole last segment.
    for (const char* query : {"", "path=/rest/channel/all", "path=/x&status=abc", "path=/demo/log&status=500",
                              "path=/demo/*&status=500", "path=/live*&status=500", "path=/live/*/1.ts&status=500"}) {
        auto res = get(std::string("/demo/fault?") + query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << query;
        EXPECT_EQ((*sys::parseJson(res->body))["return"], "False") << query;
    }
    EXPECT_EQ(get(channels)->status, 200);
}

TEST_F(FaultSwitchTest, APrefixCoversEveryPathBelowItAndAnExactPathWins) {
    arm("path=/live/2/*&status=503&times=2");
    EXPECT_EQ(get("/live/2/index.m3u8?rate=300&cli=iphone")->status, 503);
    EXPECT_EQ(get("/live/20/index.m3u8")->status, 404) << "not below /live/2/";
    EXPECT_EQ(get("/live/1/index.m3u8?rate=300")->status, 200);
    // The count belongs to the prefix, not to a single path: the playlist took the first use and
    // this segment takes the second.
    EXPECT_EQ(get("/live/2/7.ts")->status, 503);
    EXPECT_EQ(get("/live/2/index.m3u8?rate=300")->status, 200) << "used up";

    arm("path=/rest/*&status=500&times=5");
    arm("path=/rest/channel/all&status=502");
    // Both faults match, and the exact one answers first although it was armed later. The next two
    // requests fall to the prefix.
    EXPECT_EQ(get(channels)->status, 502);
    EXPECT_EQ(get("/rest/program/playing?ch_id=1")->status, 500);
    EXPECT_EQ(get(channels)->status, 500) << "the exact fault is used up, the prefix is left";
}

TEST_F(FaultSwitchTest, ABodyThatReplacesTheAnswerSkipsTheHandler) {
    const std::string page = "/rest/comment/top100/?ch_id=3&pageNum=1";
    auto before = getJson(page)["data"];
    arm("path=/rest/comment/report/&body=%7B%22return%22%3A%22False%22%7D");
    auto refused = get("/rest/comment/report/?ch_id=3&content=lost&uid=10001");
    EXPECT_EQ(refused->status, 200);
    EXPECT_EQ(refused->body, R"({"return":"False"})");
    EXPECT_EQ(getJson(page)["data"], before) << "a refused post is not stored";

    // Reads the current count of choice 1012 afresh on each call; an empty string means the choice
    // was not found.
    auto count = [&] {
        auto votes = getJson("/rest/vote/voting/?ch_id=1");
        for (auto& vote : votes["data"]["content"])
            for (auto& item : vote["voteitem"])
                if (item["id"] == "1012") return item["num"].get<std::string>();
        return std::string();
    };
    std::string counted = count();
    ASSERT_FALSE(counted.empty());
    arm("path=/rest/vote/report/&body=html-error");
    EXPECT_EQ(get("/rest/vote/report/?voteitemid=1012&uid=10001")->status, 500);
    EXPECT_EQ(count(), counted) << "a refused vote is not counted";

    // A body that only spoils the answer still has the handler's answer to spoil.
    arm("path=/rest/vote/report/&body=truncated-json");
    EXPECT_FALSE(sys::parseJson(get("/rest/vote/report/?voteitemid=1012&uid=10001")->body));
    // Here the handler ran before its answer was cut, so the vote counts although the client got
    // unreadable JSON.
    EXPECT_NE(count(), counted);
}

}  // namespace
