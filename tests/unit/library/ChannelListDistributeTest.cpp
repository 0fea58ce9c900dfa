// The library list owner's handling of filter and list results, fed results directly. Requests it
// sends go to a port nobody listens on and the main loop is not run, so no answer comes back.
#include <gtest/gtest.h>

#include "app/library/ChannelListDistribute.h"
#include "app/library/FilterHistoryManager.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/DisToUIDelegateEntity.h"
#include "app/network/RequestEntity.h"
#include "app/network/UIReloadDataDelegate.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/ListPageSportTypeEntity.h"
#include "app/service/ListPageTVTypeEntity.h"
#include "support/TestEnvironment.h"
#include "sys/Json.h"
#include "sys/Settings.h"

namespace {

using namespace orv;

// Keeps each result before handing it to the base class. The list therefore holds what a test
// feeds in and also what the owner reports to itself, such as the cancellation of a request that a
// newer one replaces.
class Owner : public ChannelListDistribute {
public:
    void RequestFinish(std::shared_ptr<RequestEntity> result) override {
        results.push_back(result);
        ChannelListDistribute::RequestFinish(result);
    }
    std::vector<std::shared_ptr<RequestEntity>> results;
};

class Screen : public UIReloadDataDelegate {
public:
    void ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) override { reloads.push_back(reload); }
    std::vector<std::shared_ptr<DisToUIDelegateEntity>> reloads;
};

// Returns the "order" member as bare JSON text without outer braces, so that definitions() can
// splice it in front of "cate". A null defaultKey leaves the "default_key" member out altogether,
// which is a different case from a key that names no item.
std::string orderGroup(const char* defaultKey) {
    std::string group = R"("order": {"type_title": "排序", "list": [{"key": "pl", "title": "最多播放"},
        {"key": "rt", "title": "最新发布"}, {"key": "tl", "title": "时长"}])";
    if (defaultKey) group += std::string(R"(, "default_key": ")") + defaultKey + "\"";
    return group + "}";
}

// Builds a filter record from JSON text. An empty order leaves out the group while "sort" still
// names it, so the owner meets a sort entry with no content behind it. The media key is set after
// loading, because it is not part of the text; the owner takes the record when the key is
// "orvaline" and refuses "other".
std::shared_ptr<FilterDataEntity> definitions(const std::string& order, const char* mediaKey = "orvaline") {
    std::string text = R"({"sort": ["order", "cate"], "content": {)" + (order.empty() ? "" : order + ",") +
                       R"("cate": {"default_key": "total", "list": [{"key": "total", "title": "全部"}, {"key": "football", "title": "足球"}]}}})";
    auto d = std::make_shared<FilterDataEntity>();
    d->loadFromDic(sys::Json::parse(text));
    d->setFilterType(std::string(mediaKey));
    return d;
}

// Makes an answer as the network layer would hand it over. In these tests type 8 is a filter
// answer and type 9 a list answer; state 0 is success, 1 failure and 2 a cancelled request.
std::shared_ptr<RequestEntity> result(int type, int state, RecordPtr record = nullptr,
                                      const char* desc = RequestEntity::kFromNet) {
    auto r = std::make_shared<RequestEntity>();
    r->setRRequestType(type);
    r->setRRequestState(state);
    r->setRRequestDesc(std::string(desc));
    r->setRReturnObj(std::move(record));
    return r;
}

// A list page as decoding leaves it: externFieldDict holds the page asked for.
std::shared_ptr<ListPageSportTypeEntity> page(std::optional<sys::Json> pageParameter, int videos, const char* pagenum = "4") {
    auto p = std::make_shared<ListPageSportTypeEntity>();
    sys::Json lists = sys::Json::array();
    // The mids restart at "0" on every page, so an appended page shows up as a repeated run: 3
    // videos followed by 2 give 0, 1, 2, 0, 1.
    for (int i = 0; i < videos; ++i) lists.push_back({{"mid", std::to_string(i)}, {"name", "v" + std::to_string(i)}});
    p->loadFromDic(sys::Json{{"num", "64"}, {"pagenum", pagenum}, {"lists", lists}});
    // The page goes in as given, text or number, so both kinds can be tried. Without one the
    // dictionary is emptied but still present, which is the case of an answer that does not say
    // which page it is for.
    if (pageParameter) (*p->externFieldDict())["page"] = *pageParameter;
    else p->setExternFieldDict(sys::Json::object());
    return p;
}

class ChannelListDistributeTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::Settings::shared().set("list-host", "http://127.0.0.1:" + std::to_string(test::freePort()));
        owner->setReloadDelegate(screen);
    }
    std::vector<std::string> mids() const {
        std::vector<std::string> out;
        for (const auto& v : owner->mediaListArray()) out.push_back(v->mid().value_or(""));
        return out;
    }
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

// Feeds one filter answer per case and compares the order tables with the condition. The order key
// and the index are derived separately: a default of "rt" gives index 1, while "xx" matches no
// item, so the index falls back to 0 although the condition still takes "xx". With no default the
// first item, "pl", is used.
TEST_F(ChannelListDistributeTest, FilterAnswersBuildTheOrderTables) {
    struct Case {
        const char* name;
        std::shared_ptr<FilterDataEntity> record;
        bool taken;
        std::vector<std::string> titles;
        int index;
        const char* order;
    };
    const std::vector<std::string> three{"最多播放", "最新发布", "时长"};
    const Case cases[] = {
        {"default second", definitions(orderGroup("rt")), true, three, 1, "rt"},
        {"no default", definitions(orderGroup(nullptr)), true, three, 0, "pl"},
        {"default naming no item", definitions(orderGroup("xx")), true, three, 0, "xx"},
        {"no order group", definitions(""), true, {}, 0, "pl"},
        {"another media key", definitions(orderGroup("rt"), "other"), false, {}, 0, "pl"},
        {"no record", nullptr, false, {}, 0, "pl"},
    };
    for (const auto& c : cases) {
        // A new owner for each case keeps tables taken in one case from showing up in the next.
        // The screen is shared by the cases, so its reloads are cleared instead.
        auto fresh = std::make_shared<Owner>();
        fresh->setReloadDelegate(screen);
        screen->reloads.clear();
        fresh->RequestFinish(result(8, 0, c.record));
        // A refused answer must reach the screen as well, exactly once, or the screen would never
        // learn that the request is over.
        ASSERT_EQ(screen->reloads.size(), 1u) << c.name;
        EXPECT_EQ(screen->reloads[0]->dataSourceType(), 2) << c.name;
        EXPECT_EQ(fresh->dicFilerCondition()->at("order"), c.order) << c.name;
        EXPECT_EQ(fresh->currentOrderIndex(), c.index) << c.name;
        // A refused record leaves no trace: the title table stays null and no "cate" enters the
        // condition. A taken record without an order group differs, since its title table exists
        // and is empty.
        if (!c.taken) {
            EXPECT_FALSE(fresh->orderStrArray()) << c.name;
            EXPECT_FALSE(fresh->filterDataEntity()) << c.name;
            EXPECT_FALSE(fresh->dicFilerCondition()->count("cate")) << c.name;
            continue;
        }
        ASSERT_TRUE(fresh->orderStrArray()) << c.name;
        EXPECT_EQ(*fresh->orderStrArray(), c.titles) << c.name;
        EXPECT_EQ(fresh->orderTypDictionay()->size(), c.titles.size()) << c.name;
        EXPECT_EQ(fresh->dicFilerCondition()->at("cate"), "total") << c.name;
        EXPECT_EQ(fresh->filterDataEntity(), c.record) << c.name;
        // The manager is shared by the whole process and could still hold the record of an earlier
        // case, so it is checked just where the record was taken.
        EXPECT_EQ(FilterHistoryManager::sharedInstance()->dataEntity(), c.record) << c.name;
    }
}

// Page 1 replaces the rows, page 2 is added behind them, and rows with equal mids are not merged.
// An answer without a page still replaces listPageEntity, as its pagenum "7" shows, but leaves the
// rows alone.
TEST_F(ChannelListDistributeTest, ListAnswersReplaceOrAppendByThePageTheyAnswer) {
    owner->RequestFinish(result(9, 0, page(sys::Json("1"), 3)));
    EXPECT_EQ(mids(), (std::vector<std::string>{"0", "1", "2"}));
    owner->RequestFinish(result(9, 0, page(sys::Json("2"), 2)));
    EXPECT_EQ(mids(), (std::vector<std::string>{"0", "1", "2", "0", "1"}));
    owner->RequestFinish(result(9, 0, page(std::nullopt, 1, "7")));   // no page: the rows stay
    EXPECT_EQ(mids().size(), 5u);
    ASSERT_TRUE(owner->listPageEntity());
    EXPECT_EQ(owner->listPageEntity()->pagenum(), "7");
    EXPECT_EQ(owner->listPageEntity()->num(), "64");
    owner->RequestFinish(result(9, 0, page(sys::Json(1), 1)));   // a number page reads the same
    EXPECT_EQ(mids(), (std::vector<std::string>{"0"}));
    owner->RequestFinish(result(9, 0, nullptr));   // no record: nothing but the flag
    EXPECT_EQ(mids().size(), 1u);
    EXPECT_EQ(owner->listPageEntity()->pagenum(), "4");
    // One reload for each of the five answers, including the one without a record.
    EXPECT_EQ(screen->reloads.size(), 5u);
}

// The cancelled answer for page 1 arrives when page 2 is already under way. It must neither lower
// currentPage nor clear the loading flag, since both now belong to the newer request. The screen
// is told of the cancellation all the same.
TEST_F(ChannelListDistributeTest, AFailureStepsBackAndACancellationLeavesTheNewerRequestAlone) {
    owner->getFirstPageData();
    owner->getNextPageData();   // page 2 cancels page 1 inside the call
    ASSERT_EQ(owner->results.size(), 1u);
    EXPECT_EQ(owner->results[0]->RRequestState(), 2);
    EXPECT_EQ(owner->currentPage(), 2);
    EXPECT_TRUE(owner->isLoadingState());
    ASSERT_EQ(screen->reloads.size(), 1u);
    EXPECT_EQ(screen->reloads[0]->returnType(), 2);
    EXPECT_EQ(screen->reloads[0]->returnErrorStr(), "请求已经取消");

    // A real failure gives the page back: 2 becomes 1 and loading ends. The two local failures
    // that follow count in the same way, so the page goes to 0 and stays there.
    owner->RequestFinish(result(9, 1));
    EXPECT_EQ(owner->currentPage(), 1);
    EXPECT_FALSE(owner->isLoadingState());
    owner->RequestFinish(result(9, 1, nullptr, RequestEntity::kFromLocal));
    owner->RequestFinish(result(9, 1, nullptr, RequestEntity::kFromLocal));
    EXPECT_EQ(owner->currentPage(), 0) << "never below 0";
    owner->RequestFinish(result(8, 1));   // a failed filter answer changes nothing here
    EXPECT_EQ(owner->currentPage(), 0);
}

// Asking for the first page twice cancels the first request, and the cancelled result carries the
// request that was sent in RUserInfo. That is how its parameters can be read with no server
// answering.
TEST_F(ChannelListDistributeTest, TheFirstRequestCarriesTheBaseParametersAndTheCondition) {
    owner->conditionPrepare(0);
    owner->getFirstPageData();
    owner->getFirstPageData();
    ASSERT_EQ(owner->results.size(), 1u);
    auto sent = owner->results[0]->RUserInfo();
    ASSERT_TRUE(sent && sent->requestParams());
    const auto& params = *sent->requestParams();
    // Spelling out std::pair in the first entry fixes the element type of the list; the other
    // braces convert to it.
    for (auto [key, value] : {std::pair{"cli", "iphone"}, {"ver", "1.0.2"}, {"jk", "0"}, {"order", "pl"},
                              {"pagesize", "20"}, {"page", "1"}, {"videotype", "orvaline"}})
        EXPECT_EQ(params.at(key), value) << key;
    EXPECT_FALSE(sent->isNeedCache());
    EXPECT_EQ(sent->requestSourceType(), 2);
}

// A new owner already stands at page 1, so two calls for the next page reach 3. The answer then
// gives pagenum "3", which makes page 3 the last one. Before any list answer isMoreData is true,
// or nothing could be asked for.
TEST_F(ChannelListDistributeTest, NoNextPageIsAskedAtTheLastPage) {
    EXPECT_TRUE(owner->isMoreData());
    owner->getNextPageData();
    owner->getNextPageData();
    EXPECT_EQ(owner->currentPage(), 3);
    owner->RequestFinish(result(9, 0, page(sys::Json("3"), 4, "3")));
    EXPECT_FALSE(owner->isMoreData());
    auto filed = owner->requestIDDir();
    auto told = owner->results.size();
    // The call must do nothing at all. An unchanged requestIDDir shows that no request was filed,
    // and an unchanged result count that none was cancelled.
    owner->getNextPageData();
    EXPECT_EQ(owner->currentPage(), 3);
    EXPECT_EQ(owner->requestIDDir(), filed);
    EXPECT_EQ(owner->results.size(), told);
}

// Picking order 1 with the second argument true sets "order" to "rt", puts "cate" at its default
// "total" rather than the "football" in the filter dictionary, and starts loading from page 1.
TEST_F(ChannelListDistributeTest, AnOrderPickTakesEffectAtOnceWithItsDefaults) {
    auto d = definitions(orderGroup("pl"));
    owner->RequestFinish(result(8, 0, d));
    owner->setFilterDict({{"cate", "football"}});
    owner->changeConditonWithOrder(1, true);
    EXPECT_EQ(owner->currentOrderIndex(), 1);
    EXPECT_EQ(owner->dicFilerCondition()->at("order"), "rt");
    EXPECT_EQ(owner->dicFilerCondition()->at("cate"), "total");
    EXPECT_EQ(owner->currentPage(), 1);
    EXPECT_TRUE(owner->isLoadingState());
    // The index is stored as given even when it is out of range, while the order key is changed
    // just when the index finds one.
    owner->changeConditonWithOrder(9, true);   // no such order: the condition keeps "rt"
    EXPECT_EQ(owner->currentOrderIndex(), 9);
    EXPECT_EQ(owner->dicFilerCondition()->at("order"), "rt");
}

// The flag is turned on first, so that finding it off proves the constructor did it. With nothing
// recorded the titles are the final entry alone, and loading also points the shared manager at the
// media key.
TEST_F(ChannelListDistributeTest, CreationTurnsTheHistoryFlagOffAndLoadsTitles) {
    FilterHistoryManager::sharedInstance()->setShouldDisplayLastFilterHistory(true);
    auto another = std::make_shared<ChannelListDistribute>();
    EXPECT_FALSE(FilterHistoryManager::sharedInstance()->shouldDisplayLastFilterHistory());
    another->LoadHistoryFilterList("orvaline");
    EXPECT_EQ(another->historyStrArray(), (std::vector<std::string>{"全部"}));
    EXPECT_EQ(FilterHistoryManager::sharedInstance()->filterType(), "orvaline");
}

}  // namespace
