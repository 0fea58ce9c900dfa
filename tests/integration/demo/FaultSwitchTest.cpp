/*
 * Arms faults through the demo service's own HTTP switch and checks what a client then receives. A
 * test arms a path first and requests it afterwards; the next matching request takes the fault, so
 * the order and number of requests matter. Without "times" a fault serves one request. The armed
 * faults live in the service, which the fixture creates anew for each test.
 */
#include <chrono>

#include "DemoFixture.h"

namespace {

class FaultSwitchTest : public DemoFixture {
protected:
    // Returns void because the ASSERT macros need it. The path inside the query carries no query
    // string of its own, yet it matches requests that have one, such as channels below.
    void arm(const std::string& query) {
        auto res = get("/demo/fault?" + query);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    const std::string channels = "/rest/channel/all?cli=iphone&ver=1.0.2&jk=0";
};

TEST_F(FaultSwitchTest, BrokenBodiesReachTheClientAsArmed) {
    // The undamaged body is the yardstick for the whole test and has to be fetched before anything
    // is armed.
    auto normal = get(channels);
    ASSERT_TRUE(normal);
    ASSERT_TRUE(sys::parseJson(normal->body));

    arm("path=/rest/channel/all&body=truncated-json");
    auto truncated = get(channels);
    EXPECT_EQ(truncated->status, 200);
    EXPECT_FALSE(sys::parseJson(truncated->body));
    // Half is rounded down: a body of 101 bytes arrives as its first 50.
    EXPECT_EQ(truncated->body, normal->body.substr(0, normal->body.size() / 2));

    arm("path=/rest/channel/all&body=wrong-charset");
    auto latin = get(channels);
    EXPECT_EQ(latin->get_header_value("Content-Type"), "application/json; charset=iso-8859-1");
    // Only the charset label is wrong; the bytes stay the same.
    EXPECT_EQ(latin->body, normal->body);

    arm("path=/rest/channel/all&body=html-error");
    auto page = get(channels);
    EXPECT_EQ(page->status, 500);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("<html>"), std::string::npos);

    // A body value that names no known kind is sent literally after percent-decoding, here with
    // the status given beside it.
    arm("path=/rest/channel/all&status=503&body=%7B%22return%22%3A%22False%22%7D");
    auto literal = get(channels);
    EXPECT_EQ(literal->status, 503);
    EXPECT_EQ(literal->body, R"({"return":"False"})");

    // Used up: the path answers as before.
    EXPECT_EQ(get(channels)->body, normal->body);
}

TEST_F(FaultSwitchTest, TruncatedGzipArrivesCut) {
    auto whole = get(channels, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->get_header_value("Content-Encoding"), "gzip");
    arm("path=/rest/channel/all&body=truncated-gzip");
    // Sent gzip even to a client that did not ask for it, and cut in half.
    auto cut = get(channels);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(cut->get_header_value("Content-Length"), std::to_string(whole->body.size() / 2));
    EXPECT_EQ(cut->body, whole->body.substr(0, whole->body.size() / 2));

    arm("path=/rest/channel/all&body=truncated-gzip");
    // This client keeps the default of inflating answers. It may report the cut stream as a failed
    // request or hand over a damaged body; both pass, as long as no readable JSON comes out with
    // status 200.
    httplib::Client inflating("127.0.0.1", service.port());
    auto failed = inflating.Get(channels.c_str());
    EXPECT_FALSE(failed && failed->status == 200 && sys::parseJson(failed->body));
}

TEST_F(FaultSwitchTest, TimesCountRequestsAndClearResets) {
    // The request for the other path does not use up the count, so both 500s are still due
    // afterwards, and the third channel request is normal again.
    arm("path=/rest/channel/all&status=500&times=2");
    EXPECT_EQ(get("/rest/program/playing?ch_id=1")->status, 200);   // another path is untouched
    EXPECT_EQ(get(channels)->status, 500);
    EXPECT_EQ(get(channels)->status, 500);
    EXPECT_EQ(get(channels)->status, 200);

    // Two paths are armed so that the clear has to drop both, including a fault with five uses
    // left.
    arm("path=/rest/channel/all&status=500&times=5");
    arm("path=/list/video/&status=502");
    EXPECT_EQ(get("/demo/fault/clear")->status, 200);
    EXPECT_EQ(get(channels)->status, 200);
    EXPECT_EQ(get("/list/video/?videotype=orvaline")->status, 200);
}

TEST_F(FaultSwitchTest, DelayHoldsTheAnswerBack) {
    arm("path=/rest/channel/all&delay=0.4");
    // The clock starts after arming, so that round trip does not count towards the 0.4 seconds.
    auto begin = std::chrono::steady_clock::now();
    auto slow = get(channels);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->status, 200);
    EXPECT_TRUE(sys::parseJson(slow->body));
    EXPECT_GE(waited, 0.4);
}

TEST_F(FaultSwitchTest, StopCutsADelayShort) {
    arm("path=/rest/channel/all&delay=60");
    std::thread waiting([&] {
        httplib::Client c("127.0.0.1", service.port());
        c.Get(channels.c_str());
    });
    // Gives the request time to reach the service and sit in its delay before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto begin = std::chrono::steady_clock::now();
    service.stop();
    waiting.join();
    // The limit is half the armed 60 seconds, so a stop that waited the delay out would fail.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 30.0);
}

TEST_F(FaultSwitchTest, BadSwitchRequestsAreRefused) {
    // In turn: nothing at all, a path without a fault, a status that is no number, and a path of
    // the switch's own /demo area.
    for (const char* query : {"", "path=/rest/channel/all", "path=/x&status=abc", "path=/demo/log&status=500"}) {
        auto res = get(std::string("/demo/fault?") + query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << query;
        EXPECT_EQ((*sys::parseJson(res->body))["return"], "False") << query;
    }
    // The second refused query named this path, so a normal answer shows that a refusal arms
    // nothing.
    EXPECT_EQ(get(channels)->status, 200);
}

}  // namespace
