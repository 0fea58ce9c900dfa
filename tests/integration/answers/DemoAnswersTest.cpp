// Every answer of the demo service, asked through a request owner over loopback HTTP, decodes
// into the client's records with the values the service holds.
#include <gtest/gtest.h>

#include <regex>

#include "Service.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/ListPageSportTypeEntity.h"
#include "app/service/MediaComments.h"
#include "app/service/UpdateRequestEntity.h"
#include "app/service/VotesEntity.h"
#include "sys/Files.h"
#include "sys/PercentEscape.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "support/ResultSink.h"

using namespace orv;

namespace {

// Runs the client's request path against a demo service started in the same process and compares
// the decoded records with the JSON files the service's data comes from. SetUp starts the service
// and points the client's two host settings at it, so it has to finish before a request goes out.
// A test then calls ask, which sends one request, turns the main run loop until a result lands and
// hands back the typed record, while demoData supplies the expected values. The full result stays
// in last for checks on what the record does not carry, such as where the answer came from.
// GoogleTest builds a new fixture for each test, so neither the service object nor last carries
// over.
class DemoAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        // A false result means the service started. A fatal failure here makes GoogleTest skip the
        // test body, so no request goes to a service that is not up.
        ASSERT_FALSE(service.start(0));
        // The settings are shared state that outlives the fixture, so both addresses are written
        // anew for each test, and only after start, when the service is listening.
        sys::Settings::shared().set("rest-host", service.restBase());
        sys::Settings::shared().set("list-host", service.listBase());
    }

    // Asks through a request owner and waits for the one result; its record as class R.
    template <class R>
    std::shared_ptr<R> ask(unsigned type, const RequestParams& params, int sourceType = 2) {
        auto screen = std::make_shared<testsupport::ResultSink>();
        auto owner = std::make_shared<DistributeBase>();
        auto request = DistributeBase::createBaseRequestWithRequestType(type, sourceType, screen);
        for (const auto& [k, v] : params) (*request->requestParams())[k] = v;
        owner->askInfoWithRequestEntity(request);
        // The result is delivered while the main run loop turns, so a plain blocking wait would
        // not see it. The predicate ends the wait at the first result, and 10 is the limit after
        // which the request counts as unanswered.
        bool ended = sys::RunLoop::main().runUntil([&] { return !screen->results.empty(); }, 10);
        EXPECT_TRUE(ended) << "type " << type;
        // ASSERT macros return void and cannot be used in a function with a return value, so the
        // failure is recorded by EXPECT and the function leaves by hand. In that case last still
        // holds the previous result, so callers check the record before they read last.
        if (!ended) return nullptr;
        last = screen->results.front();
        EXPECT_EQ(last->RRequestState(), RequestEntity::kStateSuccess)
            << "type " << type << ": " << (last->RError() ? last->RError()->description : std::string());
        EXPECT_EQ(last->RRequestType(), static_cast<int>(type));
        // The cast gives null when the answer holds no record or one of another class, so the
        // caller's ASSERT_TRUE also checks the record's type. Asking for EntityBase accepts any
        // record derived from it.
        return std::dynamic_pointer_cast<R>(last->RReturnObj());
    }

    // Parses the file again on every call and returns the document by value. Callers that index
    // the result straight away must copy the element with auto, because a reference into the
    // temporary document would dangle.
    sys::Json demoData(const char* file) {
        return sys::Json::parse(*sys::Files::read(demo::Service::defaultDataDir() + "/" + file));
    }

    demo::Service service;
    // The latest result that ask received, replaced by the next one.
    std::shared_ptr<RequestEntity> last;
};

TEST_F(DemoAnswers, TheChannelListNamesEveryChannelWithItsStream) {
    auto answer = ask<ChannelEntity>(3, {});
    ASSERT_TRUE(answer);
    auto channels = demoData("channels.json")["channels"];
    ASSERT_EQ(answer->channelList().size(), channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        const auto& c = *answer->channelList()[i];
        EXPECT_EQ(c.cid(), channels[i]["id"].get<std::string>());
        EXPECT_EQ(c.name(), channels[i]["name"].get<std::string>());
        // A channel without a type in the file reads as an empty string here, and the record's
        // unset type does too on the next line, so the two compare equal.
        std::string type = channels[i].value("type", "");
        EXPECT_EQ(c.channelType().value_or(""), type) << i;
        // A video channel must have no stream address at all; any other channel gets one built
        // from the service's base address and its own id.
        if (type == "video") EXPECT_FALSE(c.urladdr()) << i;
        else EXPECT_EQ(c.urladdr(), service.restBase() + "/live/" + *c.cid() + "/index.m3u8?rate=300");
    }
}

TEST_F(DemoAnswers, ProgrammesAreOnAirAndNextOrThreeForRadio) {
    const std::regex time(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    struct Case {
        const char* channel;
        size_t count;
    };
    // Channel 5 covers the empty case: the answer must still decode into a record, with a list of
    // length zero.
    for (const Case c : {Case{"1", 2}, Case{"4", 3}, Case{"5", 0}}) {
        auto answer = ask<ChannelItemEntity>(4, {{"ch_id", c.channel}});
        ASSERT_TRUE(answer) << c.channel;
        ASSERT_EQ(answer->channelList().size(), c.count) << c.channel;
        std::string previous;
        for (const auto& p : answer->channelList()) {
            EXPECT_FALSE(p->citemid().value_or("").empty());
            EXPECT_FALSE(p->name().value_or("").empty());
            ASSERT_TRUE(p->bTime());
            EXPECT_TRUE(std::regex_match(*p->bTime(), time)) << *p->bTime();
            // The fixed-width format makes text order the same as time order: 09:30:00 sorts
            // before 10:00:00 on the same day. The empty starting value sorts before any time, and
            // the strict comparison also rejects two programmes with the same start.
            EXPECT_LT(previous, *p->bTime());   // in the order they are on
            previous = *p->bTime();
        }
    }
}

TEST_F(DemoAnswers, ACommentPageHoldsTheChannelsFirstComments) {
    auto page = ask<MediaComments>(1, {{"ch_id", "1"}, {"pageNum", "1"}});
    ASSERT_TRUE(page);
    auto data = demoData("comments.json");
    auto stored = data["channels"]["1"];
    int pageSize = data.value("pageSize", 10);
    EXPECT_EQ(page->commentNum(), std::to_string(stored.size()));
    // Rounds up to whole pages. With 10 to a page, 23 comments give (23 + 9) / 10 = 3, 20 give 29
    // / 10 = 2, and none give 0.
    EXPECT_EQ(page->commentPageNum(), std::to_string((stored.size() + pageSize - 1) / pageSize));
    ASSERT_EQ(page->commentList().size(), std::min<size_t>(stored.size(), pageSize));
    for (size_t i = 0; i < page->commentList().size(); ++i) {
        EXPECT_EQ(page->commentList()[i]->content(), stored[i]["content"].get<std::string>());
        EXPECT_EQ(page->commentList()[i]->uid(), stored[i]["uid"].get<std::string>());
        EXPECT_EQ(page->commentList()[i]->uname(), stored[i]["uname"].get<std::string>());
    }
}

TEST_F(DemoAnswers, APostedCommentLeadsTheNextPage) {
    auto posted = ask<MediaComments>(6, {{"ch_id", "1"}, {"uid", "20006"}, {"content", "  终场哨响 2:1  "}});
    EXPECT_TRUE(posted);   // the answer's record matters only by its state
    // The expectation above does not stop the test on a null record, so the pointer is tested
    // again before it is used.
    EXPECT_TRUE(posted && posted->commentList().empty());
    auto page = ask<MediaComments>(1, {{"ch_id", "1"}, {"pageNum", "1"}});
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->commentList().empty());
    EXPECT_EQ(page->commentList()[0]->content(), "终场哨响 2:1");   // trimmed of its blanks
    EXPECT_EQ(page->commentList()[0]->uid(), "20006");
    EXPECT_EQ(page->commentList()[0]->uname(), "网友20006");   // the demo names unknown users by id
}

TEST_F(DemoAnswers, VotesCarryTheirChoicesAndACastVoteCounts) {
    auto votes = ask<VotesEntity>(2, {{"ch_id", "1"}});
    ASSERT_TRUE(votes);
    auto stored = demoData("votes.json")["channels"]["1"];
    ASSERT_EQ(votes->voteList().size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const auto& vote = *votes->voteList()[i];
        EXPECT_EQ(vote.vid(), stored[i]["voteid"].get<std::string>());
        EXPECT_EQ(vote.content(), stored[i]["name"].get<std::string>());
        EXPECT_EQ(vote.status(), stored[i]["status"].get<std::string>());
        ASSERT_EQ(vote.user_votes().size(), stored[i]["voteitem"].size());
        long long sum = 0;
        for (size_t k = 0; k < vote.user_votes().size(); ++k) {
            const auto& choice = *vote.user_votes()[k];
            const auto& item = stored[i]["voteitem"][k];
            EXPECT_EQ(choice.subvid(), item["id"].get<std::string>());
            EXPECT_EQ(choice.content(), item["name"].get<std::string>());
            EXPECT_EQ(choice.num(), std::to_string(item["num"].get<long long>()));
            sum += item["num"].get<long long>();
        }
        // The file holds counts only for the choices; the vote's own number must be their sum.
        EXPECT_EQ(vote.num(), std::to_string(sum));
    }
    const auto& first = *votes->voteList()[0];
    // The returned record is not needed, since ask itself checks that the request succeeded. The
    // choice id comes from the first answer, and votes stays alive, so first still holds the count
    // from before the vote: 12 then must read 13 afterwards.
    ask<MediaComments>(7, {{"voteitemid", *first.user_votes()[0]->subvid()}, {"uid", "20006"}});
    auto after = ask<VotesEntity>(2, {{"ch_id", "1"}});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->voteList()[0]->user_votes()[0]->num(),
              std::to_string(std::stoll(*first.user_votes()[0]->num()) + 1));
}

TEST_F(DemoAnswers, TheUpdateAnswerStandsBesideItsReturn) {
    auto update = ask<UpdateRequestEntity>(5, {{"version", "1.0.2"}, {"client", "iphone"}});
    ASSERT_TRUE(update);
    EXPECT_EQ(update->version(), "1.1.0");
    // The address goes out escaped as a whole; the record keeps it as it came.
    ASSERT_TRUE(update->url());
    // The service's address contains slashes, so finding none shows that the whole address was
    // escaped, not just its query.
    EXPECT_EQ(update->url()->find('/'), std::string::npos) << *update->url();
    EXPECT_EQ(sys::percentDecode(*update->url()), service.restBase() + "/demo/download?version=1.1.0");
    EXPECT_NE(update->desc().value_or("").find('\n'), std::string::npos);
}

TEST_F(DemoAnswers, FilterDefinitionsComeInSortOrderAndFromTheCacheWithTheirMediaKey) {
    auto definitions = ask<FilterDataEntity>(8, {{"videotype", "orvaline"}});
    ASSERT_TRUE(definitions);
    auto stored = demoData("filters.json")["mediaTypes"]["orvaline"];
    std::vector<std::string> keys;
    for (const auto& g : definitions->contentArray()) keys.push_back(g->key().value_or(""));
    // Compares order as well as content: the groups must follow the file's sort array, not the
    // order of the keys in its content object.
    EXPECT_EQ(keys, stored["sort"].get<std::vector<std::string>>());
    EXPECT_EQ(definitions->filterType(), "orvaline");
    FilterDataEntity::FilterDict defaults;
    for (const auto& key : keys) defaults[key] = stored["content"][key]["default_key"].get<std::string>();
    EXPECT_EQ(definitions->getDefaultFilterDict(), defaults);
    for (const auto& g : definitions->contentArray()) {
        const auto& group = stored["content"][*g->key()];
        EXPECT_EQ(g->title(), group["type_title"].get<std::string>());
        ASSERT_EQ(g->list().size(), group["list"].size()) << *g->key();
        EXPECT_EQ(g->list().back()->title(), group["list"].back()["title"].get<std::string>());
        // The mappings are optional in the file. A group without one falls back to an empty object
        // of size 0, so its record must have an empty mapping too.
        EXPECT_EQ(g->mapping().size(), group.value("mapping", sys::Json::object()).size()) << *g->key();
        EXPECT_EQ(g->defaultKeyMapping().size(), group.value("cate_mapping_default_key", sys::Json::object()).size());
        EXPECT_EQ(g->orderDefaultKeyMapping().size(), group.value("default_mapping", sys::Json::object()).size());
    }
    EXPECT_EQ(definitions->getDefaultFilterDictByOrder("rt").at("order"), "rt");

    // The answer was cached: a cache read gives the stored definitions, media key included.
    auto cached = ask<FilterDataEntity>(8, {{"videotype", "orvaline"}}, 0);
    ASSERT_TRUE(cached);
    EXPECT_EQ(last->RRequestDesc(), std::string(RequestEntity::kFromLocal));
    EXPECT_EQ(cached->filterType(), "orvaline");
    EXPECT_EQ(cached->getDefaultFilterDict(), defaults);
}

TEST_F(DemoAnswers, AVideoListPageCarriesItsVideosAndPageNumber) {
    auto page = ask<ListPageSportTypeEntity>(9, {{"videotype", "orvaline"}, {"page", "2"}, {"pagesize", "4"}});
    ASSERT_TRUE(page);
    auto videos = demoData("videos.json")["videos"];
    EXPECT_EQ(page->num(), std::to_string(videos.size()));
    // The same rounding up for a page size of 4: 9 videos give (9 + 3) / 4 = 3 pages.
    EXPECT_EQ(page->pagenum(), std::to_string((videos.size() + 3) / 4));
    ASSERT_EQ(page->lists().size(), 4u);
    ASSERT_TRUE(page->externFieldDict());
    EXPECT_EQ(*page->externFieldDict(), sys::Json::parse(R"({"page": "2"})"));
    for (const auto& v : page->lists()) {
        const sys::Json* source = nullptr;
        // Videos are matched by id because the page comes in the service's order, not the file's.
        // The loop variable must remain a reference, since source keeps its address after the
        // loop; a copy would be gone by then.
        for (const auto& candidate : videos)
            if (candidate["mid"] == v->mid().value_or("")) source = &candidate;
        ASSERT_TRUE(source) << v->mid().value_or("<none>");
        EXPECT_EQ(v->name(), (*source)["name"].get<std::string>());
        EXPECT_EQ(v->timelength(), std::to_string((*source)["timelength"].get<long long>()));
        EXPECT_EQ(v->playnum(), std::to_string((*source)["playnum"].get<long long>()));
        EXPECT_EQ(v->mpurl(), service.restBase() + "/play/" + *v->mid() + ".json");
        EXPECT_EQ(v->pic(), service.restBase() + "/poster/" + (*source)["poster"].get<std::string>());
        ASSERT_TRUE(v->mpurls());
        EXPECT_NE(v->mpurls()->tv()->url().value_or("").find("/vod/"), std::string::npos);
        EXPECT_EQ(v->mpurls()->tv()->isDefault(), "1");
        EXPECT_EQ(v->mpurls()->dvd()->bits(), "600");
        EXPECT_FALSE(v->mpurls()->superdvd()->url());   // a quality the answer lacks is an empty item
    }
    // the most played first, the demo's default order
    EXPECT_GE(std::stoll(*page->lists()[0]->playnum()), std::stoll(*page->lists()[1]->playnum()));

    // This read leaves out the page size and still expects the four videos stored above, so the
    // cached page has to be found without that parameter.
    auto cached = ask<ListPageSportTypeEntity>(9, {{"videotype", "orvaline"}, {"page", "2"}}, 0);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->lists().size(), 4u);
    EXPECT_EQ(cached->lists()[0]->mid(), page->lists()[0]->mid());
    EXPECT_EQ(*cached->externFieldDict(), sys::Json::parse(R"({"page": "2"})"));
}

// The archive reader checks the shape of a file before it restores it: a check that refused too
// much would turn every cache into a silent miss. Each cached answer of the demo service must
// read back from its file and write the very same bytes again.
TEST_F(DemoAnswers, EveryCachedAnswerReadsBackWholeFromItsFile) {
    struct Case {
        unsigned type;
        RequestParams params;
    };
    // Types 5, 6 and 7, the update check, the posted comment and the cast vote, are not in this
    // list. Type 4 appears twice, for a channel with two programmes and one with three.
    const Case cases[] = {
        {1, {{"ch_id", "1"}, {"pageNum", "1"}}}, {2, {{"ch_id", "1"}}},
        {3, {}},
        {4, {{"ch_id", "1"}}},
        {4, {{"ch_id", "4"}}},
        {8, {{"videotype", "orvaline"}}},
        {9, {{"videotype", "orvaline"}, {"page", "1"}, {"pagesize", "20"}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ask<EntityBase>(c.type, c.params)) << c.type;
        ASSERT_TRUE(last->RUserInfo() && last->RUserInfo()->cachePath()) << c.type;
        // The request just made must have written this file, so the order matters: ask first, then
        // read the path from last before another ask replaces it.
        auto bytes = sys::Files::read(*last->RUserInfo()->cachePath());
        ASSERT_TRUE(bytes) << c.type;
        auto restored = EntityBase::unarchive(*bytes);
        ASSERT_TRUE(restored) << c.type;
        EXPECT_EQ(EntityBase::archive(*restored), *bytes) << c.type;
        // Source 0 asks again with the same parameters, which takes the file through the client's
        // own cache lookup and not only through unarchive.
        EXPECT_TRUE(ask<EntityBase>(c.type, c.params, 0)) << c.type;
        EXPECT_EQ(last->RRequestDesc(), std::string(RequestEntity::kFromLocal)) << c.type;
    }
}

}  // namespace
