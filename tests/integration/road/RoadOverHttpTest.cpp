// The request road against the demo service over real HTTP on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "Service.h"
#include "app/network/AsynNetwork.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/ServiceBase.h"
#include "app/service/TivoraDataCenter.h"
#include "app/service/UpdateRequestEntity.h"
#include "support/TestEnvironment.h"
#include "sys/Http.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"

using namespace orv;

namespace {

// Stands in for a screen that receives results. The two vectors grow together, so times[i] is the
// moment at which results[i] arrived.
class Screen : public RequestDelegate {
public:
    void RequestFinish(std::shared_ptr<RequestEntity> result) override {
        results.push_back(std::move(result));
        times.push_back(std::chrono::steady_clock::now());
    }
    std::vector<std::shared_ptr<RequestEntity>> results;
    std::vector<std::chrono::steady_clock::time_point> times;
};

class RoadOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(service.start(0));
        // Each test has its own service, so both addresses are written again every time. This also
        // replaces the dead address that FailuresArriveAsResults may leave behind.
        sys::Settings::shared().set("rest-host", service.restBase());
        sys::Settings::shared().set("list-host", service.listBase());
    }
    // The scale is a static setting shared by the whole process. Resetting it here covers a test
    // that leaves early through a failed ASSERT.
    void TearDown() override { sys::Http::setTimeoutScale(1); }

    // Returns once the service has answered, so the fault is in place before the request under
    // test is sent. A failed ASSERT leaves only this helper, and the calling test still goes on.
    void arm(const std::string& query) {
        sys::HttpRequest request;
        request.url = service.restBase() + "/demo/fault?" + query;
        auto response = sys::Http::shared().perform(request);
        ASSERT_EQ(response.status, 200) << response.body;
    }
    std::shared_ptr<BaseRequestEntity> request(unsigned type, const std::shared_ptr<Screen>& screen,
                                               RequestParams params = {}) {
        auto r = DistributeBase::createBaseRequestWithRequestType(type, 2, screen);
        // Values given by the test replace those the factory may have set under the same key;
        // other keys are kept.
        for (auto& [k, v] : params) (*r->requestParams())[k] = v;
        return r;
    }
    bool waitFor(const std::shared_ptr<Screen>& screen, size_t count, double timeout = 10) {
        // Returns as soon as enough results are there, so it cannot show that no more will follow.
        // Tests that need this run the loop on for a while afterwards.
        return sys::RunLoop::main().runUntil([&] { return screen->results.size() >= count; }, timeout);
    }

    demo::Service service;
};

TEST_F(RoadOverHttp, AnUpdateAnswerArrivesDecodedOnTheMainThread) {
    auto screen = std::make_shared<Screen>();
    auto owner = std::make_shared<DistributeBase>();
    owner->askInfoWithRequestEntity(request(5, screen, {{"version", "1.0.2"}, {"client", "iphone"}}));
    // The owner keeps the ID of an open request under its type and drops it once the answer is in,
    // as the last check of this test shows.
    EXPECT_EQ(owner->requestIDDir().size(), 1u);
    ASSERT_TRUE(waitFor(screen, 1));
    auto& result = screen->results[0];
    EXPECT_EQ(result->RRequestState(), 0);
    EXPECT_EQ(result->RRequestDesc(), std::string(RequestEntity::kFromNet));
    ASSERT_TRUE(result->RRequestID());
    EXPECT_EQ(result->RRequestID()->size(), 36u);
    auto update = std::dynamic_pointer_cast<UpdateRequestEntity>(result->RReturnObj());
    ASSERT_TRUE(update);
    EXPECT_EQ(update->version(), "1.1.0");
    EXPECT_NE(update->desc()->find("新增赛事开赛提醒\n2."), std::string::npos);   // gzip, UTF-8, line breaks
    EXPECT_TRUE(owner->requestIDDir().empty());
}

TEST_F(RoadOverHttp, QueryValuesReachTheServerAsTheyWere) {
    // Holds the characters that mean something in a query. If the first & were sent as it is,
    // content would end at "a" and a separate parameter b would begin.
    const std::string tricky = "a&b=c#d+e f 中文 100%";
    auto screen = std::make_shared<Screen>();
    auto owner = std::make_shared<DistributeBase>();
    owner->askInfoWithRequestEntity(request(6, screen, {{"ch_id", "1"}, {"uid", "1001"}, {"content", tricky}}));
    ASSERT_TRUE(waitFor(screen, 1));
    auto posts = service.log()["comment"];
    ASSERT_EQ(posts.size(), 1u);
    auto query = posts[0]["query"];
    EXPECT_EQ(query["content"], tricky);
    // The test passes none of the three values checked from here on, so they must have been added
    // on the way to the server.
    EXPECT_EQ(query["cli"], "iphone");
    EXPECT_EQ(query["ver"], "1.0.2");
    EXPECT_EQ(query["jk"], "0");
}

TEST_F(RoadOverHttp, ACancelledRequestEndsInsideTheCancelAndNeverAgain) {
    // The delay keeps the request open, so the cancel meets it before any answer can have arrived.
    arm("path=/rest/app/update/&delay=0.5");
    auto screen = std::make_shared<Screen>();
    auto r = request(5, screen);
    // Goes to the data centre directly, without a DistributeBase, because the test needs the ID in
    // hand to cancel with.
    auto id = TivoraDataCenter::getDataByRequestEntity(r);
    ASSERT_TRUE(id);
    EXPECT_TRUE(AsynNetwork::defaultNetwork()->cancelDownloadTask(*id));
    ASSERT_EQ(screen->results.size(), 1u);   // delivered before the cancel returned
    auto& cancelled = screen->results[0];
    // In these tests state 0 is an answer, 1 a failure and 2 a cancellation. A cancelled result
    // carries neither an error nor a returned object.
    EXPECT_EQ(cancelled->RRequestState(), 2);
    EXPECT_EQ(cancelled->RRequestDesc(), std::string(RequestEntity::kFromNet));
    EXPECT_FALSE(cancelled->RError());
    EXPECT_FALSE(cancelled->RReturnObj());
    // The ID is used up by the first cancel, so a second one reports false and delivers nothing.
    EXPECT_FALSE(AsynNetwork::defaultNetwork()->cancelDownloadTask(*id));
    // Longer than the 0.5 second delay, so an answer that still got through would be counted.
    sys::RunLoop::main().runUntil([] { return false; }, 0.8);
    EXPECT_EQ(screen->results.size(), 1u);
}

TEST_F(RoadOverHttp, AtMostThreeRunAtOnceAndTheFourthWaitsForAPlace) {
    arm("path=/rest/app/update/&delay=0.6&times=3");
    auto screen = std::make_shared<Screen>();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(TivoraDataCenter::getDataByRequestEntity(request(5, screen)));
    ASSERT_TRUE(waitFor(screen, 4));
    // The fault slows the first three arrivals only: had the fourth started beside them, it would
    // have ended at once.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(screen->results[i]->RRequestState(), 0);
        // The limit lies a little under the 0.6 second delay to allow for timer error. The fourth
        // request is not slowed, but passes too because it first waits for one of the slow ones to
        // end.
        EXPECT_GE(std::chrono::duration<double>(screen->times[i] - start).count(), 0.55) << i;
    }
    // Three at once, not one after another.
    EXPECT_LT(std::chrono::duration<double>(screen->times[3] - start).count(), 1.7);
}

TEST_F(RoadOverHttp, FailuresArriveAsResults) {
    struct Case {
        const char* name;
        const char* fault;
        // When set, the request goes to a free port on which nothing listens, so no fault has to
        // be armed.
        bool refused;
        // Multiplies the time-outs of the HTTP layer. The small factor makes a request give up
        // long before the 3 second delay is over, which keeps the test short.
        double timeoutScale;
        const char* domain;   // empty: a transport error
    };
    const Case cases[] = {
        {"refused connection", "", true, 1, ""},
        {"time-out", "path=/rest/app/update/&delay=3", false, 0.03, ""},
        {"401", "path=/rest/app/update/&status=401", false, 1, ""},
        {"500 page", "path=/rest/app/update/&body=html-error", false, 1, "Connect error or Server error"},
        {"truncated json", "path=/rest/app/update/&body=truncated-json", false, 1, "Connect error or Server error"},
        {"truncated gzip", "path=/rest/app/update/&body=truncated-gzip", false, 1, ""},
    };
    for (const auto& c : cases) {
        if (*c.fault) arm(c.fault);
        sys::Http::setTimeoutScale(c.timeoutScale);
        // Written for every case, so the dead address of the first one does not carry over into
        // the next.
        sys::Settings::shared().set("rest-host", c.refused ? "http://127.0.0.1:" + std::to_string(test::freePort())
                                                           : service.restBase());
        // A new screen for each case makes results[0] the result of this case and not of an
        // earlier one.
        auto screen = std::make_shared<Screen>();
        ASSERT_TRUE(TivoraDataCenter::getDataByRequestEntity(request(5, screen))) << c.name;
        ASSERT_TRUE(waitFor(screen, 1)) << c.name;
        auto& result = screen->results[0];
        EXPECT_EQ(result->RRequestState(), 1) << c.name;
        EXPECT_EQ(result->RRequestDesc(), std::string(RequestEntity::kFromNet)) << c.name;
        ASSERT_TRUE(result->RError()) << c.name;
        // Where a domain is given it must match exactly. Otherwise the wording is left open and
        // only has to be present.
        if (*c.domain) EXPECT_EQ(result->RError()->domain, c.domain) << c.name;
        else EXPECT_FALSE(result->RError()->description.empty()) << c.name;
        EXPECT_FALSE(result->RReturnObj()) << c.name;
    }
}

TEST_F(RoadOverHttp, ANewerRequestOfATypeCancelsTheOlderThroughItsOwner) {
    arm("path=/rest/app/update/&delay=0.5");
    auto screen = std::make_shared<Screen>();
    auto owner = std::make_shared<DistributeBase>();
    owner->askInfoWithRequestEntity(request(5, screen));
    // Copied as a string, because the next call replaces the entry stored under type 5.
    std::string first = owner->requestIDDir().at(5);
    owner->askInfoWithRequestEntity(request(5, screen));
    ASSERT_EQ(screen->results.size(), 1u);   // the older one, inside the second call
    EXPECT_EQ(screen->results[0]->RRequestState(), 2);
    // The ID shows that it is the older request that was cancelled, and not the one just started.
    EXPECT_EQ(screen->results[0]->RRequestID(), first);
    ASSERT_EQ(owner->requestIDDir().size(), 1u);
    EXPECT_NE(owner->requestIDDir().at(5), first);
    ASSERT_TRUE(waitFor(screen, 2));
    EXPECT_EQ(screen->results[1]->RRequestState(), 0);
    // Outlasts the armed delay, so a late answer to the cancelled request would appear as a third
    // result.
    sys::RunLoop::main().runUntil([] { return false; }, 0.7);
    EXPECT_EQ(screen->results.size(), 2u);
}

TEST_F(RoadOverHttp, AScreenThatWentAwayHearsNothingAndAGoneOwnerStopsItsRequest) {
    // Two uses of the fault, one for each half of the test, so both requests are still open when
    // their screen or owner goes away.
    arm("path=/rest/app/update/&delay=0.3&times=2");
    auto owner = std::make_shared<DistributeBase>();
    std::weak_ptr<Screen> goneScreen;
    {
        auto screen = std::make_shared<Screen>();
        goneScreen = screen;
        owner->askInfoWithRequestEntity(request(5, screen));
    }
    // The request is still open here, so expiry shows that neither it nor the owner keeps the
    // screen alive.
    EXPECT_TRUE(goneScreen.expired());
    // There is no screen left to watch, so the end of the request is seen by its ID leaving the
    // owner.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return owner->requestIDDir().empty(); }, 5));

    auto screen = std::make_shared<Screen>();
    auto doomed = std::make_shared<DistributeBase>();
    doomed->askInfoWithRequestEntity(request(5, screen));
    doomed.reset();   // cancels, and the cancellation reaches nobody
    EXPECT_TRUE(screen->results.empty());
    // Twice the armed delay, enough for an answer to turn up if the request had not been stopped.
    sys::RunLoop::main().runUntil([] { return false; }, 0.6);
    EXPECT_TRUE(screen->results.empty());
}

TEST_F(RoadOverHttp, SubmissionsSurviveANewerOneAndTheirOwnersTeardown) {
    // Slows both submissions, so the first is still open when the second is sent and both are open
    // when the owner is destroyed.
    arm("path=/rest/comment/report/&delay=0.3&times=2");
    auto screen = std::make_shared<Screen>();
    auto owner = std::make_shared<DistributeBase>();
    owner->askInfoWithRequestEntity(request(6, screen, {{"ch_id", "1"}, {"uid", "1001"}, {"content", "第一条"}}));
    owner->askInfoWithRequestEntity(request(6, screen, {{"ch_id", "1"}, {"uid", "1001"}, {"content", "第二条"}}));
    EXPECT_TRUE(screen->results.empty());   // the first was not cancelled
    // Submissions are not entered by type as update requests are. With no ID on record, neither a
    // newer request nor the owner's teardown finds one to cancel.
    EXPECT_TRUE(owner->requestIDDir().empty());
    owner.reset();
    // Waits on the service's log and not on the screen, since the screen gets no result in this
    // test.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return service.log()["comment"].size() == 2; }, 5));
    sys::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(screen->results.empty());   // their owner is gone: the results are dropped
    std::set<std::string> contents;
    auto log = service.log();
    // Collected into a set because two requests running side by side may reach the service in
    // either order.
    for (const auto& post : log["comment"]) contents.insert(post["query"]["content"].get<std::string>());
    EXPECT_EQ(contents, (std::set<std::string>{"第一条", "第二条"}));
}

}  // namespace
