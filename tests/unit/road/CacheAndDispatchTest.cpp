/*
 * Checks how answers are kept on disk and how a request type is turned into a URL and a cache
 * file. The cache tests write records through ServiceBase and then judge their age, readability
 * and replacement. The dispatch tests send requests through TivoraDataCenter on the cache road and
 * read the URL and path from the request handed back to a sink. Settings and the time source are
 * shared by the process, so the fixtures set or restore them around each test. The remaining tests
 * cover parameters copied into a decoded record and an owner whose request is not sent.
 */
#include <gtest/gtest.h>

#include "support/ResultSink.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/NetworkEntity.h"
#include "app/service/ServiceBase.h"
#include "app/service/TivoraDataCenter.h"
#include "app/service/UpdateRequestEntity.h"
#include "app/utility/FilePath.h"
#include "support/TestEnvironment.h"
#include "sys/Dates.h"
#include "sys/Files.h"
#include "sys/Paths.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"

using namespace orv;

namespace {

// A record that wants the request's "page" and "missing" parameters after decoding.
class PagedEntity : public EntityBase {
public:
    // The presets name the request parameters this record wants. Their empty values are
    // placeholders that decoding either fills or removes.
    PagedEntity() : EntityBase(declaredClass()) { externFieldDict() = sys::Json{{"page", ""}, {"missing", ""}}; }
    static const RecordClass& declaredClass() {
        // The static local makes the declaration run once, on first use. The constructor passes
        // through here, so the class is declared before any record of it exists.
        static const RecordClass& declared = RecordClass::declare<PagedEntity>(
            "RoadPagedEntity", [](RecordClass::Builder<PagedEntity>& c) { c.text("title", &PagedEntity::title_).key("title"); });
        return declared;
    }
    std::optional<std::string> title_;
};

class CacheTest : public ::testing::Test {
protected:
    // The freshness test replaces the time source, which outlives the test, so it is cleared after
    // each one.
    void TearDown() override { sys::Dates::setNowSource(nullptr); }
    // Writes a small valid record into the cache through the service itself and returns its path,
    // so the readers under test meet the real file format.
    std::string writeRecord(const std::string& name) {
        auto record = std::make_shared<UpdateRequestEntity>();
        record->setVersion("3.1");
        std::string path = test::freshFolder("cache") + "/" + name;
        ServiceBase::writeCacheWithEntity(RecordPtr(record), path);
        return path;
    }
};

// Only the distance between now and the file's time counts, and it must be less than 300 seconds.
// An age of 299.9 is fresh and 300 is not; a file dated 120 seconds ahead is fresh, one dated 300
// ahead is not.
TEST_F(CacheTest, AFileIsFreshStrictlyUnderFiveMinutesEitherWay) {
    std::string path = writeRecord("fresh.dat");
    // Ages are measured from the time the file system recorded, not from the test's own clock, so
    // the cases next to the limit stay exact.
    double written = *sys::Files::modificationTime(path);
    struct Case {
        double age;
        bool fresh;
    };
    const Case cases[] = {{0, true}, {299, true}, {299.9, true}, {300, false}, {301, false}, {-120, true}, {-300, false}};
    for (const auto& c : cases) {
        sys::Dates::setNowSource([&] { return written + c.age; });
        EXPECT_EQ(ServiceBase::isHaveEffectCacheWithFilePath(path, 300.0), c.fresh) << c.age;
    }
    EXPECT_FALSE(ServiceBase::isHaveEffectCacheWithFilePath(path + ".none", 300.0));
}

// The bad file has just been written, so its age alone would pass. It is refused because its
// content cannot be decoded, and a request without a cache path is refused as well.
TEST_F(CacheTest, AnUnreadableFreshFileSendsSourceTypeOneToTheNetwork) {
    std::string good = writeRecord("good.dat");
    std::string bad = test::freshFolder("cache") + "/bad.dat";
    ASSERT_TRUE(sys::Files::writeAtomically(bad, "not an archive", sys::Files::Durability::Cache));
    DataCenterRequestEntity request;
    request.setCachePath(good);
    EXPECT_TRUE(ServiceBase::defaultService()->isHaveEffectCacheWithRequestEntity(request));
    request.setCachePath(bad);
    EXPECT_FALSE(ServiceBase::defaultService()->isHaveEffectCacheWithRequestEntity(request));
    request.setCachePath(std::nullopt);
    EXPECT_FALSE(ServiceBase::defaultService()->isHaveEffectCacheWithRequestEntity(request));
}

TEST_F(CacheTest, TheLaterRecordReplacesTheEarlierOne) {
    std::string path = writeRecord("twice.dat");
    auto later = std::make_shared<UpdateRequestEntity>();
    later->setVersion("4.0");
    ServiceBase::writeCacheWithEntity(RecordPtr(later), path);
    auto root = ServiceBase::readCacheWithFilePath(path);
    ASSERT_TRUE(root);
    // The cache can hold more than one kind of root, so the record is first taken out of the
    // variant and then cast to its class.
    auto record = std::dynamic_pointer_cast<UpdateRequestEntity>(std::get<RecordPtr>(*root));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version(), "4.0");
}

// Starting from page and missing, the record ends with page alone, set to 3. The request has no
// parameter called missing, so that key goes, and videotype is not copied because the record did
// not preset it.
TEST(ExternFields, PresetKeysTakeTheRequestsParametersOrGo) {
    NetworkEntity exchange;
    exchange.setReturnClass(RecordClass::of<PagedEntity>());
    exchange.NRequestParamDic()["page"] = "3";
    exchange.NRequestParamDic()["videotype"] = "orvaline";
    exchange.setNReturnStruct(sys::Json{{"title", "第一页"}});
    auto record = ServiceBase::defaultService()->createEntityByNetworkEntity(exchange);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record->externFieldDict(), (sys::Json{{"page", "3"}}));
    EXPECT_EQ(static_cast<PagedEntity&>(*record).title_, "第一页");

    // With no decoded structure there is nothing to build from, and the result is null, not an
    // empty record.
    exchange.setNReturnStruct(std::nullopt);
    EXPECT_FALSE(ServiceBase::defaultService()->createEntityByNetworkEntity(exchange));
}

// Source type 0 keeps every request on the cache road, so the table can be read off the
// dispatched copies without a server.
class DispatchTest : public ::testing::Test {
protected:
    // One host ends with a slash and the other does not, yet the expected URLs below have a single
    // slash after each host.
    void SetUp() override {
        sys::Settings::shared().set("rest-host", "http://rest.test/");
        sys::Settings::shared().set("list-host", "http://list.test");
    }
    // Builds a request of the given type with source type 0, adds the parameters and returns the
    // first result, or null if none came. No request id is expected, because nothing goes to the
    // network.
    std::shared_ptr<RequestEntity> dispatch(unsigned type, const RequestParams& extra, bool& answeredInline) {
        auto sink = std::make_shared<testsupport::ResultSink>();
        auto request = DistributeBase::createBaseRequestWithRequestType(type, 0, sink);
        request->setIsNeedCache(false);   // source type 0 turns it on again
        for (const auto& [k, v] : extra) (*request->requestParams())[k] = v;
        auto id = TivoraDataCenter::getDataByRequestEntity(request);
        EXPECT_FALSE(id);
        // This has to be read before the run loop is drained. A result already here came inside
        // the call; one that arrived later would be returned but not count as inline.
        answeredInline = !sink->results.empty();
        sys::RunLoop::main().runUntilIdle();
        return sink->results.empty() ? nullptr : sink->results.front();
    }
};

TEST_F(DispatchTest, EachTypeGetsItsUrlAndCacheFile) {
    const std::string tmp = sys::Paths::shared().temporary();
    struct Case {
        unsigned type;
        RequestParams params;
        const char* url;
        std::optional<std::string> cache;
    };
    // A cache path exists only when the parameters that name the file are there: type 1 with ch_id
    // 5 and pageNum 2 gives 5_2.dat, and without ch_id it gives none. For type 8, videotype names
    // the file ahead of type when both are given, and videotype news goes to the list URL with no
    // cache file, while type news gives news.dat.
    const std::vector<Case> cases = {
        {1, {{"ch_id", "5"}, {"pageNum", "2"}}, "http://rest.test/rest/comment/top100/ ", tmp + "/comment/5_2.dat"},
        {1, {{"pageNum", "2"}}, "http://rest.test/rest/comment/top100/ ", std::nullopt},
        {2, {{"ch_id", "5"}}, "http://rest.test/rest/vote/voting/", tmp + "/vote/5.dat"},
        {2, {}, "http://rest.test/rest/vote/voting/", std::nullopt},
        {3, {}, "http://rest.test/rest/channel/all", tmp + "/channelList/channel.dat"},
        {4, {{"ch_id", "7"}}, "http://rest.test/rest/program/playing", tmp + "/channelItem/7.dat"},
        {4, {}, "http://rest.test/rest/program/playing", std::nullopt},
        {5, {{"version", "1.0.2"}}, "http://rest.test/rest/app/update/", std::nullopt},
        {6, {{"ch_id", "5"}}, "http://rest.test/rest/comment/report/ ", std::nullopt},
        {7, {{"ch_id", "5"}}, "http://rest.test/rest/vote/report/ ", std::nullopt},
        {8, {{"videotype", "orvaline"}}, "http://list.test/video/tags", tmp + "/Filter/orvaline.dat"},
        {8, {{"videotype", "entertainments"}, {"type", "x"}}, "http://list.test/video/tags", tmp + "/Filter/entertainments.dat"},
        {8, {{"type", "news"}}, "http://list.test/list/tags", tmp + "/Filter/news.dat"},
        {8, {{"videotype", "news"}}, "http://list.test/list/tags", std::nullopt},
        {9, {{"videotype", "orvaline"}}, "http://list.test/video/", tmp + "/ListPageSport/orvaline.dat"},
        {9, {}, "http://list.test/video/", std::nullopt},
    };
    for (const auto& c : cases) {
        bool inlineAnswer = false;
        auto result = dispatch(c.type, c.params, inlineAnswer);
        ASSERT_TRUE(result) << c.type;
        EXPECT_TRUE(inlineAnswer) << c.type;
        EXPECT_EQ(result->RRequestState(), 1) << c.type;   // nothing cached yet
        EXPECT_EQ(result->RRequestDesc(), std::string(RequestEntity::kFromLocal));
        // A cache miss is reported as state 1 without an error object, which sets it apart from a
        // failed network answer.
        EXPECT_FALSE(result->RError()) << c.type;
        EXPECT_EQ(result->RRequestType(), static_cast<int>(c.type));
        ASSERT_TRUE(result->RUserInfo());
        EXPECT_EQ(result->RUserInfo()->requestUrl(), c.url) << c.type;
        EXPECT_EQ(result->RUserInfo()->cachePath(), c.cache) << c.type;
        EXPECT_TRUE(result->RUserInfo()->isNeedCache());
    }
}

TEST_F(DispatchTest, TypesOutsideTheTableAreNeitherSentNorAnswered) {
    // These are the values directly below and above the table, and one far outside it.
    for (unsigned type : {0u, 10u, 99u}) {
        // Starts as true so that the check below proves dispatch really set it to false.
        bool inlineAnswer = true;
        EXPECT_FALSE(dispatch(type, {{"ch_id", "5"}}, inlineAnswer)) << type;
        EXPECT_FALSE(inlineAnswer);
    }
}

TEST_F(DispatchTest, ACachedRecordAnswersInsideTheCall) {
    auto record = std::make_shared<UpdateRequestEntity>();
    record->setVersion("9");
    // Type 3 takes its cache path from the same channel list path, so the record must be written
    // exactly there. The reader returns the class stored in the file, which is why an update
    // record comes back from a channel list request.
    ServiceBase::writeCacheWithEntity(RecordPtr(record), *FilePath::defaultPath().getChannelListPath());
    bool inlineAnswer = false;
    auto result = dispatch(3, {}, inlineAnswer);
    ASSERT_TRUE(result);
    EXPECT_TRUE(inlineAnswer);
    EXPECT_EQ(result->RRequestState(), 0);
    ASSERT_TRUE(std::dynamic_pointer_cast<UpdateRequestEntity>(result->RReturnObj()));
}

// The owner puts itself in as the request's delegate and keeps the sink as its own, so an answer
// would pass through it. Type 0 is outside the table, so no id is issued and nothing is filed
// under one.
TEST(RequestOwnerTest, AnUnsentRequestLeavesNothingFiled) {
    auto owner = std::make_shared<DistributeBase>();
    auto sink = std::make_shared<testsupport::ResultSink>();
    auto request = DistributeBase::createBaseRequestWithRequestType(0, 2, sink);
    owner->askInfoWithRequestEntity(request);
    EXPECT_TRUE(owner->requestIDDir().empty());
    EXPECT_EQ(owner->requestDelegate().lock(), sink);
    EXPECT_EQ(request->requestDelegate().lock(), owner);
}

}  // namespace
