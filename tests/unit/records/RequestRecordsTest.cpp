/*
 * Pins the defaults of the request records, what the dispatched copy shares with its source, and
 * how a finished exchange reaches its delegate. DataCenterRequestEntity::initWithBaseRequest
 * copies the settings but keeps the same parameter dictionary. NetworkEntity::requestReturn calls
 * the delegate directly on the main thread and goes through the main run loop from another thread.
 * Delegates are held weakly, so the tests must keep a receiver alive for as long as they expect an
 * answer, and must run the loop before they look for a posted one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/network/DataCenterRequestEntity.h"
#include "app/network/NetworkEntity.h"
#include "app/network/RequestDelegate.h"
#include "app/network/RequestEntity.h"
#include "sys/RunLoop.h"

namespace {

using orv::BaseRequestEntity;
using orv::DataCenterRequestEntity;
using orv::NetworkEntity;
using orv::RequestEntity;

// Returns the keys in iteration order, so comparing the result checks the order of the parameters
// as well as their presence.
std::vector<std::string> keysOf(const orv::RequestParams& params) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    return keys;
}

TEST(RequestRecords, ANewRequestStartsWithTheBaseParametersAndDefaults) {
    BaseRequestEntity request;
    EXPECT_EQ(request.requestType(), 0u);
    EXPECT_EQ(request.requestSourceType(), 2);
    EXPECT_TRUE(request.isNeedCache());
    EXPECT_TRUE(request.useCookiePersistence());
    EXPECT_FALSE(request.isNeedReCallByGetCacheFailed());
    EXPECT_EQ(request.requestMethod(), 1);
    EXPECT_FALSE(request.requestUrl());
    EXPECT_FALSE(request.cachePath());
    ASSERT_TRUE(request.requestParams());
    EXPECT_EQ(keysOf(*request.requestParams()), (std::vector<std::string>{"cli", "ver", "jk"}));
    EXPECT_EQ(request.requestParams()->at("cli"), "iphone");
    EXPECT_EQ(request.requestParams()->at("ver"), "1.0.2");
    EXPECT_EQ(request.requestParams()->at("jk"), "0");
    // each request has its own dictionary
    EXPECT_NE(request.requestParams(), BaseRequestEntity().requestParams());
}

TEST(RequestRecords, QueryParametersKeepTheOrderTheyWereAddedIn) {
    BaseRequestEntity request;
    // This is a reference to the request's own dictionary, so the writes below change the request
    // itself.
    auto& params = *request.requestParams();
    params["videotype"] = "orvaline";
    params["page"] = 2;
    params["act"] = "list";
    params["cli"] = "changed";   // replacing keeps the place
    EXPECT_EQ(keysOf(params), (std::vector<std::string>{"cli", "ver", "jk", "videotype", "page", "act"}));
    EXPECT_EQ(params.at("cli"), "changed");
}

TEST(RequestRecords, TheDispatchedCopySharesTheParametersAndNeedsTheCacheForCacheOnlyReads) {
    struct Case {
        int sourceType;
        bool isNeedCache;
        bool expectedNeedCache;
    };
    // Source type 0 turns the cache flag on even where the request had it off. For types 1 and 2 a
    // false flag stays false.
    const Case cases[] = {{0, false, true}, {0, true, true}, {1, false, false}, {2, false, false}, {2, true, true}};
    for (const auto& c : cases) {
        auto delegate = std::make_shared<orv::RequestDelegate>();
        BaseRequestEntity base;
        // Apart from the source type and cache flag, which vary by row, these values differ from
        // the defaults, so a field that is not copied shows up: the method is 0 instead of 1, and
        // the cookie flag false instead of true.
        base.setRequestType(4);
        base.setRequestSourceType(c.sourceType);
        base.setIsNeedCache(c.isNeedCache);
        base.setUseCookiePersistence(false);
        base.setIsNeedReCallByGetCacheFailed(true);
        base.setRequestMethod(0);
        base.setRequestUrl("http://host/rest/program/playing");
        base.setCachePath("/cache/channelItem/5.dat");
        base.setRequestDelegate(delegate);

        auto copy = DataCenterRequestEntity::initWithBaseRequest(base);
        EXPECT_EQ(copy->isNeedCache(), c.expectedNeedCache) << c.sourceType;
        EXPECT_EQ(copy->requestType(), 4u);
        EXPECT_EQ(copy->requestSourceType(), c.sourceType);
        EXPECT_FALSE(copy->useCookiePersistence());
        EXPECT_TRUE(copy->isNeedReCallByGetCacheFailed());
        EXPECT_EQ(copy->requestMethod(), 0);
        EXPECT_EQ(copy->requestUrl(), "http://host/rest/program/playing");
        EXPECT_EQ(copy->cachePath(), "/cache/channelItem/5.dat");
        EXPECT_EQ(copy->requestDelegate().lock(), delegate);
        // The copy step leaves both classes unset; they do not come from the base request.
        EXPECT_FALSE(copy->serviceClass());
        EXPECT_FALSE(copy->returnClass());

        (*copy->requestParams())["ch_id"] = "5";
        // The value was added through the copy and is read through the base, which proves that
        // both point to one dictionary. A parameter added after the copy is therefore seen by
        // both.
        EXPECT_EQ(base.requestParams()->at("ch_id"), "5");
    }
}

TEST(RequestRecords, ANewExchangeHasAnEmptyResultAndPlainHttpDefaults) {
    NetworkEntity exchange;
    ASSERT_TRUE(exchange.NRequestEntity());
    EXPECT_EQ(exchange.NRequestEntity()->RRequestState(), 0);
    EXPECT_FALSE(exchange.NRequestEntity()->RError());
    EXPECT_TRUE(exchange.NRequestParamDic().empty());
    EXPECT_EQ(exchange.NNetworkType(), 1);
    EXPECT_EQ(exchange.NRequestMethod(), 1);
    // Cookie persistence starts off here, while a new BaseRequestEntity starts with it on.
    EXPECT_FALSE(exchange.NUseCookiePersistence());
    EXPECT_FALSE(exchange.returnClass());
    EXPECT_FALSE(exchange.NReturnStruct());
}

// Keeps each delivered result and the thread check in two vectors that grow together, so the same
// index in both belongs to the same delivery.
class Receiver : public orv::RequestDelegate {
public:
    void RequestFinish(std::shared_ptr<RequestEntity> result) override {
        results.push_back(result);
        onMainThread.push_back(sys::RunLoop::isMainThread());
    }
    std::vector<std::shared_ptr<RequestEntity>> results;
    std::vector<bool> onMainThread;
};

// The exchange does not keep the receiver alive, so the caller has to hold its own pointer until
// delivery is over.
std::shared_ptr<NetworkEntity> exchangeFor(const std::shared_ptr<Receiver>& receiver) {
    auto exchange = std::make_shared<NetworkEntity>();
    exchange->setRequestDelegate(receiver);
    return exchange;
}

TEST(RequestRecords, AResultOnTheMainThreadIsDeliveredInsideTheCall) {
    auto receiver = std::make_shared<Receiver>();
    auto exchange = exchangeFor(receiver);
    exchange->requestReturn(exchange->NRequestEntity());
    ASSERT_EQ(receiver->results.size(), 1u);
    EXPECT_EQ(receiver->results[0], exchange->NRequestEntity());
    // Running the loop afterwards shows that the direct call did not also post a second delivery.
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(receiver->results.size(), 1u);
}

TEST(RequestRecords, AResultFromAnotherThreadIsPostedToTheMainThread) {
    auto receiver = std::make_shared<Receiver>();
    auto exchange = exchangeFor(receiver);
    // Joining at once means the result has been posted before the next line looks, so the empty
    // list is no matter of timing. The lambda holds its own pointer to the exchange.
    std::thread([exchange] { exchange->requestReturn(exchange->NRequestEntity()); }).join();
    EXPECT_TRUE(receiver->results.empty());   // not until the main loop runs
    sys::RunLoop::main().runUntilIdle();
    ASSERT_EQ(receiver->results.size(), 1u);
    EXPECT_TRUE(receiver->onMainThread[0]);
}

TEST(RequestRecords, AResultForAGoneDelegateIsDropped) {
    bool called = false;
    // A local class cannot use the function's local variables, so the flag is reached through a
    // pointer. The flag also outlives the Watch objects and can be checked once they are gone.
    struct Watch : orv::RequestDelegate {
        bool* called = nullptr;
        void RequestFinish(std::shared_ptr<RequestEntity>) override { *called = true; }
    };
    // gone before the result is returned, on the main thread
    {
        auto exchange = std::make_shared<NetworkEntity>();
        auto gone = std::make_shared<Watch>();
        gone->called = &called;
        exchange->setRequestDelegate(gone);
        // Drops the last strong pointer, so the exchange is left with a delegate that can no
        // longer be locked.
        gone.reset();
        exchange->requestReturn(exchange->NRequestEntity());
    }
    // gone after the result was posted but before it runs
    auto watch = std::make_shared<Watch>();
    watch->called = &called;
    auto exchange = std::make_shared<NetworkEntity>();
    exchange->setRequestDelegate(watch);
    std::thread([exchange] { exchange->requestReturn(exchange->NRequestEntity()); }).join();
    // The join above puts the result in the queue first, and only then does the delegate go. The
    // posted work must not keep the delegate alive, or the call would still happen when the loop
    // runs.
    watch.reset();
    sys::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(called);
}

}  // namespace
