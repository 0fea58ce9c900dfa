// A cancel that comes after the callback thread took an answer but before that answer reached the
// main thread: the request still ends inside the cancel, and its answer never arrives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

#include "Service.h"
#include "app/network/AsynNetwork.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/NetworkDelegate.h"
#include "app/network/NetworkEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/AnswerRecords.h"
#include "app/service/ServiceBase.h"
#include "app/utility/FilePath.h"
#include "sys/Files.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "support/ResultSink.h"

using namespace orv;

namespace {

// The base service, with the decode of each answer held until the test lets it go.
class HeldService : public NetworkDelegate {
public:
    void NetworkReturn(std::shared_ptr<NetworkEntity> exchange) override {
        if (exchange->NRequestEntity()->RRequestState() != RequestEntity::kStateCancelled) {
            entered.release();
            release.acquire();
        }
        ServiceBase::defaultService()->NetworkReturn(exchange);
        if (exchange->NRequestEntity()->RRequestState() != RequestEntity::kStateCancelled) returned.release();
    }
    // Lets a held decode go once; at the latest when the test ends, so a failed expectation
    // leaves no callback thread waiting.
    void letGo() {
        if (!released.exchange(true)) release.release();
    }
    std::binary_semaphore entered{0}, release{0}, returned{0};
    std::atomic<bool> released{false};
};

struct LetGoAtEnd {
    ~LetGoAtEnd() { held.letGo(); }
    HeldService& held;
};

class CancelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(service.start(0));
        sys::Settings::shared().set("rest-host", service.restBase());
        sys::Settings::shared().set("list-host", service.listBase());
    }
    demo::Service service;
};

TEST_F(CancelWindow, ACancelDuringTheDecodeEndsTheRequestAndDropsItsAnswer) {
    auto screen = std::make_shared<testsupport::ResultSink>();
    auto held = std::make_shared<HeldService>();
    auto exchange = std::make_shared<NetworkEntity>();
    exchange->setNRequestUrl(service.restBase() + "/rest/app/update/");
    exchange->setNRequestParamDic(*BaseRequestEntity().requestParams());
    exchange->setReturnClass(AnswerRecords::update());
    exchange->setRequestDelegate(screen);
    exchange->NRequestEntity()->setRRequestType(5);
    auto network = AsynNetwork::defaultNetwork();
    std::string id = network->requestData(held, exchange);
    LetGoAtEnd guard{*held};

    ASSERT_TRUE(held->entered.try_acquire_for(std::chrono::seconds(10)));
    EXPECT_TRUE(network->cancelDownloadTask(id));
    ASSERT_EQ(screen->results.size(), 1u);   // inside the cancel
    EXPECT_EQ(screen->results[0]->RRequestState(), 2);
    EXPECT_EQ(screen->results[0]->RRequestID(), id);
    EXPECT_EQ(screen->results[0]->RRequestType(), 5);
    EXPECT_FALSE(screen->results[0]->RReturnObj());
    EXPECT_FALSE(network->cancelDownloadTask(id));

    held->letGo();
    ASSERT_TRUE(held->returned.try_acquire_for(std::chrono::seconds(10)));
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(screen->results.size(), 1u);   // the decoded answer was dropped
    EXPECT_FALSE(network->cancelDownloadTask(id));
}

TEST_F(CancelWindow, TheOwnersSuccessorStaysFiledWhenTheOlderAnswerWasAlreadyDecoded) {
    auto cacheFile = *FilePath::defaultPath().getChannelListPath();
    sys::Files::remove(cacheFile);
    auto screen = std::make_shared<testsupport::ResultSink>();
    auto owner = std::make_shared<DistributeBase>();
    auto ask = [&] { owner->askInfoWithRequestEntity(DistributeBase::createBaseRequestWithRequestType(3, 2, screen)); };

    ask();
    std::string first = owner->requestIDDir().at(3);
    // The main loop does not run, so once the cache file is written the answer is decoded and
    // waits for the main thread.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!sys::Files::exists(cacheFile) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(sys::Files::exists(cacheFile));

    ask();
    ASSERT_EQ(screen->results.size(), 1u);
    EXPECT_EQ(screen->results[0]->RRequestState(), 2);
    EXPECT_EQ(screen->results[0]->RRequestID(), first);
    std::string second = owner->requestIDDir().at(3);
    EXPECT_NE(second, first);

    sys::RunLoop::main().runUntilIdle();   // the older answer, had it not been dropped
    ASSERT_EQ(screen->results.size(), 1u);
    ASSERT_EQ(owner->requestIDDir().count(3), 1u);
    EXPECT_EQ(owner->requestIDDir().at(3), second);

    ask();   // the successor is still cancellable
    ASSERT_EQ(screen->results.size(), 2u);
    EXPECT_EQ(screen->results[1]->RRequestState(), 2);
    EXPECT_EQ(screen->results[1]->RRequestID(), second);

    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return screen->results.size() >= 3; }, 10));
    EXPECT_EQ(screen->results[2]->RRequestState(), 0);
    EXPECT_TRUE(owner->requestIDDir().empty());
    sys::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(screen->results.size(), 3u);
}

}  // namespace
