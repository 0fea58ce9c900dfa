/*
 * Checks how the end of a network request turns an answer body into a result state, an error and a
 * record. Each test fills a NetworkEntity by hand, passes it to NetworkReturn and reads what
 * reaches a sink, so no server is needed. The exchange's own state must be set before that call,
 * because the body is only judged for a successful exchange. The base service and the update
 * service are both covered, since they take the record from different places in the body.
 */
#include <gtest/gtest.h>

#include "support/ResultSink.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/NetworkEntity.h"
#include "app/service/ServiceBase.h"
#include "app/service/UpdateRequestEntity.h"
#include "app/service/UpdateService.h"
#include "sys/RunLoop.h"

using namespace orv;

namespace {

// Runs one finished answer body through the base service's end of a network request.
std::shared_ptr<RequestEntity> answer(const std::shared_ptr<ServiceBase>& service, const std::string& body,
                                      std::optional<std::string> recordClass = std::nullopt) {
    // The sink is held here until the run loop has been drained, so it is still alive for a result
    // that comes late. A null return means no result arrived.
    auto sink = std::make_shared<testsupport::ResultSink>();
    auto exchange = std::make_shared<NetworkEntity>();
    exchange->setRequestDelegate(sink);
    exchange->setReturnClass(std::move(recordClass));
    exchange->setNResponseString(body);
    // Marks the transport as successful, which leaves the outcome to the body alone.
    exchange->NRequestEntity()->setRRequestState(RequestEntity::kStateSuccess);
    service->NetworkReturn(exchange);
    sys::RunLoop::main().runUntilIdle();
    return sink->results.empty() ? nullptr : sink->results.front();
}

// Only the strings True and succ count as success. A lower-case true, the number 1 and a JSON
// boolean are all refused, so the comparison is exact in both case and type.
TEST(Envelope, OnlyTheTwoExactMarkersAreAccepted) {
    using Kind = RequestError::Kind;
    struct Case {
        const char* body;
        int state;
        const char* failure;
        Kind kind;   // for a failure: an object that says no, or no object at all
    };
    // A refusal uses errinfo as its text when there is one and the general message otherwise. An
    // array is valid JSON but not an object, so it counts as malformed, like the HTML page, the
    // cut-off object and the empty body. The kind given in the two success rows is not checked.
    const Case cases[] = {
        {R"({"return":"True","data":{}})", 0, "", Kind::Refused},
        {R"({"return":"succ","data":[]})", 0, "", Kind::Refused},
        {R"({"return":"true","data":{}})", 1, "Connect error or Server error", Kind::Refused},
        {R"({"return":1,"data":{}})", 1, "Connect error or Server error", Kind::Refused},
        {R"({"return":true})", 1, "Connect error or Server error", Kind::Refused},
        {R"({"data":{},"errinfo":"频道不存在"})", 1, "频道不存在", Kind::Refused},
        {R"({"data":{}})", 1, "Connect error or Server error", Kind::Refused},
        {R"({"return":"False","errinfo":"请先登录"})", 1, "请先登录", Kind::Refused},
        {R"([{"return":"True"}])", 1, "Connect error or Server error", Kind::Malformed},
        {"<html><body><h1>500 Internal Server Error</h1></body></html>", 1, "Connect error or Server error",
         Kind::Malformed},
        {R"({"return":"True")", 1, "Connect error or Server error", Kind::Malformed},
        {"", 1, "Connect error or Server error", Kind::Malformed},
    };
    for (const auto& c : cases) {
        auto result = answer(ServiceBase::defaultService(), c.body);
        ASSERT_TRUE(result) << c.body;
        EXPECT_EQ(result->RRequestState(), c.state) << c.body;
        EXPECT_EQ(result->RRequestDesc(), std::string(RequestEntity::kFromNet)) << c.body;
        if (c.state == 1) {
            ASSERT_TRUE(result->RError()) << c.body;
            // The message shown for a failure travels in the error's domain, while the code stays
            // 0 for refusals and malformed bodies alike.
            EXPECT_EQ(result->RError()->domain, c.failure) << c.body;
            EXPECT_EQ(result->RError()->code, 0) << c.body;
            EXPECT_EQ(result->RError()->kind, c.kind) << c.body;
        } else {
            EXPECT_FALSE(result->RError()) << c.body;
        }
        EXPECT_FALSE(result->RReturnObj()) << c.body;   // no record class named
    }
}

// No record class is passed here, so the update service supplies its own. It reads the fields from
// the top level of the answer.
TEST(Envelope, TheUpdateAnswerIsTheWholeObject) {
    auto top = answer(UpdateService::defaultService(),
                      R"({"return":"True","version":"2.0","desc":"","url":"http://h/app"})");
    ASSERT_TRUE(top);
    auto update = std::dynamic_pointer_cast<UpdateRequestEntity>(top->RReturnObj());
    ASSERT_TRUE(update);
    EXPECT_EQ(update->version(), "2.0");
    // A field sent as an empty string stays present and empty, unlike the absent fields further
    // down, which have no value.
    EXPECT_EQ(update->desc(), "");
    EXPECT_EQ(update->url(), "http://h/app");

    auto nested = answer(UpdateService::defaultService(),
                         R"({"return":"True","data":{"version":"2.0","desc":"x","url":"http://h/app"}})");
    // Fields placed under data are not looked for. The answer still succeeds and gives a record,
    // but its version and url are unset.
    auto empty = std::dynamic_pointer_cast<UpdateRequestEntity>(nested->RReturnObj());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->version());
    EXPECT_FALSE(empty->url());

    // A version in the answer does not soften a refusal: the marker decides, and errinfo becomes
    // the error text.
    auto refused = answer(UpdateService::defaultService(), R"({"return":"False","errinfo":"已是最新版本","version":"2.0"})");
    EXPECT_EQ(refused->RRequestState(), 1);
    EXPECT_EQ(refused->RError()->domain, "已是最新版本");
}

// The body would be accepted on its own, so the unchanged state shows that a good body cannot turn
// a failed or cancelled exchange into a success.
TEST(Envelope, ACancelledOrFailedExchangeKeepsItsStateAndGetsNoRecord) {
    for (int state : {RequestEntity::kStateFailure, RequestEntity::kStateCancelled}) {
        auto sink = std::make_shared<testsupport::ResultSink>();
        auto exchange = std::make_shared<NetworkEntity>();
        exchange->setRequestDelegate(sink);
        exchange->setNResponseString(std::string(R"({"return":"True","data":{}})"));
        exchange->NRequestEntity()->setRRequestState(state);
        ServiceBase::defaultService()->NetworkReturn(exchange);
        // The run loop is not drained here, so exactly one result must have been delivered inside
        // NetworkReturn.
        ASSERT_EQ(sink->results.size(), 1u);
        EXPECT_EQ(sink->results[0]->RRequestState(), state);
        EXPECT_EQ(sink->results[0]->RRequestDesc(), std::string(RequestEntity::kFromNet));
        EXPECT_FALSE(sink->results[0]->RReturnObj());
    }
}

}  // namespace
