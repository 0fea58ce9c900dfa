// The filter service's record building and its cache rule.
#include <gtest/gtest.h>

#include "app/network/NetworkEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/FilterService.h"
#include "app/service/TivoraDataCenter.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"

namespace {

using namespace orv;

// A full response body: the definitions sit under "data", beside the "return" status. Payloads
// handed over through setNReturnStruct leave out this outer layer.
constexpr const char* kAnswer =
    R"({"return": "True", "data": {"sort": ["cate"], "content": {"cate": {"default_key": "total"}}}})";

// Builds an exchange as it looks once the network is done, without sending anything. Pass no body
// when the test sets the parsed payload itself or wants an answer without one.
std::shared_ptr<NetworkEntity> exchange(unsigned type, RequestParams query, std::optional<std::string> body) {
    auto e = std::make_shared<NetworkEntity>();
    e->NRequestEntity()->setRRequestType(static_cast<int>(type));
    e->setNRequestParamDic(std::move(query));
    e->setNResponseString(std::move(body));
    return e;
}

TEST(FilterService, TheRecordCarriesTheMediaKeyOfTheRequest) {
    struct Case {
        const char* name;
        RequestParams query;
        std::optional<std::string> mediaKey;
    };
    // "type" is preferred to "videotype" even when it comes later in the query. A number becomes
    // its text, and a query with neither leaves the media key empty.
    const Case cases[] = {
        {"type wins", {{"videotype", "orvaline"}, {"type", "football"}}, "football"},
        {"videotype", {{"videotype", "orvaline"}, {"page", "1"}}, "orvaline"},
        {"a number", {{"type", 3}}, "3"},
        {"neither", {{"page", "1"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto e = exchange(TivoraDataCenter::kFilterTags, c.query, std::nullopt);
        e->setNReturnStruct(sys::Json::parse(R"({"sort": ["cate"], "content": {}})"));
        auto record = std::dynamic_pointer_cast<FilterDataEntity>(FilterService::defaultService()->createEntityByNetworkEntity(*e));
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(record->filterType(), c.mediaKey) << c.name;
        // "content" is empty here, yet the sorted key alone still makes a group.
        EXPECT_EQ(record->contentArray().size(), 1u) << c.name;
    }
}

TEST(FilterService, OnlyAFilterAnswerWithAPayloadBuildsARecord) {
    // This exchange has a payload but belongs to another request type; the one after it has the
    // right type but no payload. Both have to give null.
    auto other = exchange(TivoraDataCenter::kVideoListPage, {{"videotype", "orvaline"}}, std::nullopt);
    other->setNReturnStruct(sys::Json::parse(R"({"sort": []})"));
    EXPECT_FALSE(FilterService::defaultService()->createEntityByNetworkEntity(*other));
    auto empty = exchange(TivoraDataCenter::kFilterTags, {{"videotype", "orvaline"}}, std::nullopt);
    EXPECT_FALSE(FilterService::defaultService()->createEntityByNetworkEntity(*empty));
    // The data center finds the service by name and has to return the same shared instance.
    EXPECT_EQ(TivoraDataCenter::serviceNamed("FilterService"), FilterService::defaultService());
    // The filter service must not share the instance of its base class, whose defaultService is a
    // separate one.
    EXPECT_NE(std::static_pointer_cast<ServiceBase>(FilterService::defaultService()), ServiceBase::defaultService());
}

TEST(FilterService, AnAnswerWithoutPayloadLeavesTheCachedDefinitions) {
    std::string path = test::freshFolder("filter") + "/orvaline.dat";
    auto answered = exchange(TivoraDataCenter::kFilterTags, {{"videotype", "orvaline"}}, std::string(kAnswer));
    answered->setCachePath(path);
    // Runs the whole return path: the body is parsed, the record built and its archive written to
    // the cache path.
    FilterService::defaultService()->NetworkReturn(answered);
    EXPECT_EQ(answered->NRequestEntity()->RRequestState(), RequestEntity::kStateSuccess);
    // Keeps the exact bytes, to compare after the second answer.
    auto stored = sys::Files::read(path);
    ASSERT_TRUE(stored);

    // The second answer reports success but has no "data". The request still ends in the success
    // state, with no record to return, and nothing may be written over the file at the same path.
    auto bare = exchange(TivoraDataCenter::kFilterTags, {{"videotype", "orvaline"}}, std::string(R"({"return": "True"})"));
    bare->setCachePath(path);
    FilterService::defaultService()->NetworkReturn(bare);
    EXPECT_EQ(bare->NRequestEntity()->RRequestState(), RequestEntity::kStateSuccess);
    EXPECT_FALSE(bare->NRequestEntity()->RReturnObj());
    EXPECT_EQ(sys::Files::read(path), stored);

    // The read can give nothing or a root of another kind, so both are ruled out before std::get,
    // which throws on the wrong alternative.
    auto root = TivoraDataCenter::readCacheWithFilePath(path);
    ASSERT_TRUE(root && std::holds_alternative<RecordPtr>(*root));
    auto cached = std::dynamic_pointer_cast<FilterDataEntity>(std::get<RecordPtr>(*root));
    ASSERT_TRUE(cached);
    // The key came from the query and not from the answer, so it was set on the record before the
    // cache was written.
    EXPECT_EQ(cached->filterType(), "orvaline");
    EXPECT_EQ(cached->getDefaultFilterDict(), (FilterDataEntity::FilterDict{{"cate", "total"}}));
}

}  // namespace
