// Video list pages: decoding, the "page" entry, the play addresses and the cache archive.
#include <gtest/gtest.h>

#include "AnswerSupport.h"
#include "app/network/NetworkEntity.h"
#include "app/service/ListPageSportTypeEntity.h"
#include "app/service/ListPageTVTypeEntity.h"
#include "app/service/ServiceBase.h"

namespace {

using namespace orv;
using answers::decoded;
using answers::json;
using answers::roundTrip;

// The base service's payload step, which also fills externFieldDict from the query.
struct PayloadStep : ServiceBase {
    using ServiceBase::recordFromPayload;
};

// The first video fills the fields and the second has only a name and a mid, which makes it the
// case for missing keys. Numbers and texts are mixed, and of the play qualities only "tv" is
// present.
constexpr const char* kPage = R"({"num": 45, "pagenum": 3, "lists": [
    {"name": " 决赛集锦 ", "pic": "http://h/poster/1.jpg", "mid": 1001, "timelen": "05:30", "timelength": 330,
     "vinf": "1.2万次播放", "tinf": "本地", "purl": "http://h/demo/video/1001", "mpurl": "http://h/play/1001.json",
     "mpurls": {"tv": {"url": "http://h/vod/1.m3u8", "bits": 300, "default": "1", "download": "0"}},
     "title": "决赛集锦", "playnum": 12000, "rtime": "2026-12-01", "now": "2026-12-19 10:00:00"},
    {"name": "没有地址的视频", "mid": "1002"}]})";

// Runs the payload step on an exchange that carries both the answer and the query, because the
// page entry comes from the query and the rest from the answer. The step returns a base record;
// the cast gives null if it is of another class, which callers assert against.
std::shared_ptr<ListPageSportTypeEntity> pageFor(const RequestParams& query) {
    NetworkEntity exchange;
    exchange.setNReturnStruct(json(kPage));
    exchange.setNRequestParamDic(query);
    return std::dynamic_pointer_cast<ListPageSportTypeEntity>(
        PayloadStep::recordFromPayload(RecordClass::of<ListPageSportTypeEntity>(), exchange));
}

// Used for the fresh page and for the one read back from the cache, so both are held to the same
// values. A failed ASSERT leaves only this function.
void checkPage(const ListPageSportTypeEntity& page) {
    EXPECT_EQ(page.num(), "45");
    EXPECT_EQ(page.pagenum(), "3");
    ASSERT_EQ(page.lists().size(), 2u);
    auto& video = *page.lists()[0];
    EXPECT_EQ(video.name(), "决赛集锦");
    EXPECT_EQ(video.pic(), "http://h/poster/1.jpg");
    // Sent as the number 1001 and read as text, while the second video sends its mid as text
    // already.
    EXPECT_EQ(video.mid(), "1001");
    EXPECT_EQ(video.timelen(), "05:30");
    EXPECT_EQ(video.timelength(), "330");
    EXPECT_EQ(video.vinf(), "1.2万次播放");
    EXPECT_EQ(video.tinf(), "本地");
    EXPECT_EQ(video.purl(), "http://h/demo/video/1001");
    EXPECT_EQ(video.mpurl(), "http://h/play/1001.json");
    EXPECT_EQ(video.title(), "决赛集锦");
    EXPECT_EQ(video.playnum(), "12000");
    EXPECT_EQ(video.rtime(), "2026-12-01");
    EXPECT_EQ(video.now(), "2026-12-19 10:00:00");
    ASSERT_TRUE(video.mpurls());
    ASSERT_TRUE(video.mpurls()->tv());
    EXPECT_EQ(video.mpurls()->tv()->url(), "http://h/vod/1.m3u8");
    EXPECT_EQ(video.mpurls()->tv()->bits(), "300");
    // The payload key is "default"; the record offers it as isDefault().
    EXPECT_EQ(video.mpurls()->tv()->isDefault(), "1");
    EXPECT_EQ(video.mpurls()->tv()->download(), "0");
    // qualities the answer lacks read as empty items, never as none
    for (const auto& item : {video.mpurls()->dvd(), video.mpurls()->highdvd(), video.mpurls()->superdvd()}) {
        // The item itself must exist although its fields are none, so a caller may ask a missing
        // quality for its url without testing the item first.
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->url());
        EXPECT_FALSE(item->isDefault());
    }
    auto& bare = *page.lists()[1];
    EXPECT_EQ(bare.mid(), "1002");
    // Here the whole group is missing, and then it is none. Only a group that was sent fills its
    // gaps with empty items, so callers test mpurls() before going deeper.
    EXPECT_FALSE(bare.mpurls());
    EXPECT_FALSE(bare.mpurl());
}

TEST(VideoListRecords, APageGivesItsCountsAndVideosInOrder) {
    auto page = pageFor({{"page", "2"}, {"pagesize", "10"}});
    ASSERT_TRUE(page);
    checkPage(*page);
    // The comparison is with the whole dictionary: "page" is taken over from the query, "pagesize"
    // is not.
    EXPECT_EQ(page->externFieldDict(), json(R"({"page": "2"})"));
}

TEST(VideoListRecords, APageAskedWithoutPageNumberHasNoPageEntry) {
    auto page = pageFor({{"videotype", "orvaline"}});
    ASSERT_TRUE(page);
    // Without a page number in the query the dictionary still exists; it merely lacks the entry.
    ASSERT_TRUE(page->externFieldDict());
    EXPECT_FALSE(page->externFieldDict()->contains("page"));
}

TEST(VideoListRecords, ACachedPageKeepsVideosPlayAddressesAndPageEntry) {
    auto back = roundTrip(pageFor({{"page", "2"}}));
    ASSERT_TRUE(back);
    checkPage(*back);
    // The answer does not contain the page number asked for, so the archive has to carry the
    // entry. Decoding the payload again could not bring it back.
    EXPECT_EQ(back->externFieldDict(), json(R"({"page": "2"})"));
}

// The full page and the summary are loaded from the same payloads, so the two classes must agree
// on what counts as a list.
TEST(VideoListRecords, TheListSetterFollowsTheFirstElement) {
    struct Case {
        const char* lists;
        size_t videos;
    };
    const Case cases[] = {
        {"[]", 0}, {R"([{"mid": 1}, {"mid": 2}])", 2}, {R"([{"mid": 1}, "x"])", 2}, {R"(["x", {"mid": 1}])", 0},
        {R"({"mid": 1})", 0}, {"null", 0},
    };
    for (const auto& c : cases) {
        auto payload = json(R"({"num": "1"})");
        payload["lists"] = json(c.lists);
        auto page = std::make_shared<ListPageSportTypeEntity>();
        page->loadFromDic(payload);
        EXPECT_EQ(page->lists().size(), c.videos) << c.lists;
        auto summary = std::make_shared<ListPageTVTypeEntity>();
        summary->loadFromDic(payload);
        EXPECT_EQ(summary->lists().size(), c.videos) << c.lists;
        // A refused list does not take the other fields with it: "num" is still read.
        EXPECT_EQ(summary->num(), "1");
    }
    auto page = decoded<ListPageSportTypeEntity>(kPage);
    auto kept = page->lists();
    auto other = std::make_shared<ListPageSportTypeEntity>();
    // The second way in hands over finished records instead of JSON. The new page must then share
    // them with the old one, which the pointer comparison below shows.
    other->setLists(RecordList(kept.begin(), kept.end()));
    ASSERT_EQ(other->lists().size(), 2u);
    EXPECT_EQ(other->lists()[1], kept[1]);
}

TEST(VideoListRecords, TheSummaryPresetsThePageEntryToo) {
    ListPageTVTypeEntity summary;
    // Nothing has been loaded yet, so the entry must come from the constructor.
    ASSERT_TRUE(summary.externFieldDict());
    EXPECT_TRUE(summary.externFieldDict()->contains("page"));
}

}  // namespace
