/*
 * Checks the catalogue that answers video list queries. Loading takes two JSON documents, the
 * videos and the filters offered for a media type, and reports an error if they are unfit. A query
 * then passes through filtering, ordering and paging in that order, and the answer carries the
 * videos of one page together with the total and the page count. Most tests run tables of queries
 * against a small built-in library; the last one loads the real data files.
 */
#include "VideoCatalog.h"

#include "sys/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Six videos where every order and filter gives a different answer; 5003 and 5004 tie on plays.
const char* videosJson = R"({"videos": [
  {"mid": "5001", "name": "a", "cate": "football", "region": "domestic", "rtime": "2026-03-01 10:00:00", "poster": "a.jpg", "vod": "vod1", "form": "list", "timelength": 60, "playnum": 10},
  {"mid": "5002", "name": "b", "cate": "football", "region": "overseas", "rtime": "2025-05-01 10:00:00", "poster": "b.jpg", "vod": "vod1", "form": "list", "timelength": 60, "playnum": 500},
  {"mid": "5004", "name": "d", "cate": "tennis", "region": "overseas", "rtime": "2023-01-01 08:00:00", "poster": "d.jpg", "vod": "vod2", "form": "playlist", "timelength": 60, "playnum": 300},
  {"mid": "5003", "name": "c", "cate": "basketball", "region": "domestic", "rtime": "2026-07-01 10:00:00", "poster": "c.jpg", "vod": "vod2", "form": "list", "timelength": 60, "playnum": 300},
  {"mid": "5005", "name": "e", "cate": "basketball", "region": "overseas", "rtime": "2024-12-31 23:59:00", "poster": "e.jpg", "vod": "vod1", "form": "list", "timelength": 60, "playnum": 20},
  {"mid": "5010", "name": "f", "cate": "football", "region": "domestic", "rtime": "2022-06-01 10:00:00", "poster": "f.jpg", "vod": "vod1", "form": "list", "timelength": 60, "playnum": 1000}
]})";

// "tennis" is offered only in the mapping for "overseas", not in the main category list. The dates
// name three single years, and "older" takes what lies before them, here the videos of 2023 and
// 2022.
const char* filtersJson = R"({"mediaTypes": {"orvaline": {
  "sort": ["order", "cate", "region", "date"],
  "content": {
    "order": {"default_key": "pl", "list": [{"key": "pl", "title": "最多播放"}, {"key": "rt", "title": "最新发布"}]},
    "cate": {"default_key": "total", "list": [{"key": "total", "title": "全部"}, {"key": "football", "title": "足球"}, {"key": "basketball", "title": "篮球"}],
             "mapping": {"overseas": [{"key": "total", "title": "全部"}, {"key": "tennis", "title": "网球"}]}},
    "region": {"default_key": "all", "list": [{"key": "all", "title": "不限"}, {"key": "domestic", "title": "本地"}, {"key": "overseas", "title": "海外"}]},
    "date": {"default_key": "all", "list": [{"key": "all", "title": "全部"}, {"key": "2026", "title": "2026年"}, {"key": "2025", "title": "2025年"}, {"key": "2024", "title": "2024年"}, {"key": "older", "title": "更早"}]}
  }}}})";

// load() fills the catalogue passed in and returns an error only on failure. The error text is
// dereferenced only when the expectation fails, which is when there is one. EXPECT is used because
// ASSERT cannot leave a function that returns a value.
demo::VideoCatalog catalog() {
    demo::VideoCatalog c;
    auto error = demo::VideoCatalog::load(*sys::parseJson(videosJson), *sys::parseJson(filtersJson), c);
    EXPECT_FALSE(error) << *error;
    return c;
}

struct Case {
    const char* what;
    // The query as the catalogue gets it, with numbers still as text.
    std::map<std::string, std::string> query;
    std::vector<std::string> mids;   // the page, in order
    // The matches over all pages, so it can be larger than the number of mids.
    int total;
    // Total divided by page size, rounded up, and 0 if nothing matches: 6 videos at 4 per page
    // make 2 pages.
    int pageCount;
};

TEST(VideoCatalogTest, FiltersOrdersAndPagesByTheQuery) {
    // By plays the order is 1000, 500, 300, 300, 20, 10. The tie puts 5003 before 5004 although
    // the data lists them the other way round, so the order of the file cannot pass for a sort. In
    // the combined case the overseas videos, newest first, are 5002, 5005 and 5004; with two to a
    // page, the second page holds 5004 alone.
    const std::vector<Case> cases = {
        {"starting order: most played first, ties by mid", {{"videotype", "orvaline"}}, {"5010", "5002", "5003", "5004", "5005", "5001"}, 6, 1},
        {"newest first", {{"videotype", "orvaline"}, {"order", "rt"}}, {"5003", "5001", "5002", "5005", "5004", "5010"}, 6, 1},
        {"one category", {{"videotype", "orvaline"}, {"cate", "football"}}, {"5010", "5002", "5001"}, 3, 1},
        {"a category offered only through the region mapping", {{"videotype", "orvaline"}, {"cate", "tennis"}}, {"5004"}, 1, 1},
        {"category and region together", {{"videotype", "orvaline"}, {"cate", "football"}, {"region", "domestic"}}, {"5010", "5001"}, 2, 1},
        {"no-restriction values narrow nothing", {{"videotype", "orvaline"}, {"cate", "total"}, {"region", "all"}, {"date", "all"}}, {"5010", "5002", "5003", "5004", "5005", "5001"}, 6, 1},
        {"one year", {{"videotype", "orvaline"}, {"date", "2024"}}, {"5005"}, 1, 1},
        {"older than every listed year", {{"videotype", "orvaline"}, {"date", "older"}, {"order", "rt"}}, {"5004", "5010"}, 2, 1},
        {"a value the group does not offer matches nothing", {{"videotype", "orvaline"}, {"cate", "golf"}}, {}, 0, 0},
        {"first page", {{"videotype", "orvaline"}, {"pagesize", "4"}, {"page", "1"}}, {"5010", "5002", "5003", "5004"}, 6, 2},
        {"last, partial page", {{"videotype", "orvaline"}, {"pagesize", "4"}, {"page", "2"}}, {"5005", "5001"}, 6, 2},
        {"a page past the last is empty", {{"videotype", "orvaline"}, {"pagesize", "4"}, {"page", "3"}}, {}, 6, 2},
        {"paging applies after filtering and ordering", {{"videotype", "orvaline"}, {"order", "rt"}, {"region", "overseas"}, {"pagesize", "2"}, {"page", "2"}}, {"5004"}, 3, 2},
        {"keys the catalogue does not know are ignored", {{"videotype", "orvaline"}, {"cli", "iphone"}, {"ver", "1.0.2"}, {"jk", "0"}, {"type", "x"}}, {"5010", "5002", "5003", "5004", "5005", "5001"}, 6, 1},
    };
    // One catalogue serves all the queries, so a page must not depend on what was asked before it.
    auto c = catalog();
    for (auto& test : cases) {
        std::string error;
        demo::VideoPage page = c.page(test.query, error);
        // Expected for the empty results too: an unknown category and a page past the last are
        // valid questions with nothing to show.
        EXPECT_EQ(error, "") << test.what;
        std::vector<std::string> mids;
        // The page holds pointers to videos, so they are read while the catalogue is still alive.
        for (auto* v : page.videos) mids.push_back(v->mid);
        EXPECT_EQ(mids, test.mids) << test.what;
        EXPECT_EQ(page.total, test.total) << test.what;
        EXPECT_EQ(page.pageCount, test.pageCount) << test.what;
    }
}

TEST(VideoCatalogTest, MalformedQueriesAreRefusedWithATextNotAnEmptyPage) {
    // From the third case on, the media key is good and one other value is wrong. "2x" must be
    // refused as a whole and not read as 2. An unknown order is an error, whereas an unknown
    // category merely matches nothing, because there is no way to sort by an order that does not
    // exist.
    const std::vector<std::pair<const char*, std::map<std::string, std::string>>> cases = {
        {"missing media key", {}},
        {"unknown media key", {{"videotype", "news"}}},
        {"page zero", {{"videotype", "orvaline"}, {"page", "0"}}},
        {"page not a number", {{"videotype", "orvaline"}, {"page", "2x"}}},
        {"negative page size", {{"videotype", "orvaline"}, {"pagesize", "-5"}}},
        {"page size too large", {{"videotype", "orvaline"}, {"pagesize", "101"}}},
        {"unknown order", {{"videotype", "orvaline"}, {"order", "zz"}}},
    };
    auto c = catalog();
    for (auto& [what, query] : cases) {
        std::string error;
        demo::VideoPage page = c.page(query, error);
        // Both are needed: the text tells a refused query from one without matches, and no videos
        // may come along with it.
        EXPECT_NE(error, "") << what;
        EXPECT_TRUE(page.videos.empty()) << what;
    }
}

TEST(VideoCatalogTest, BadDataFilesAreReportedAtLoad) {
    // The second case has the other keys a video needs and lacks only "playnum". In the third, the
    // two videos differ in name but share a mid, which must be unique because it identifies the
    // video and settles ties.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"not an object", "[]"},
        {"a video without playnum", R"({"videos": [{"mid": "1", "name": "a", "cate": "c", "region": "r", "rtime": "t", "poster": "p", "vod": "v", "form": "list", "timelength": 1}]})"},
        {"a repeated mid", R"({"videos": [
            {"mid": "1", "name": "a", "cate": "c", "region": "r", "rtime": "t", "poster": "p", "vod": "v", "form": "list", "timelength": 1, "playnum": 1},
            {"mid": "1", "name": "b", "cate": "c", "region": "r", "rtime": "t", "poster": "p", "vod": "v", "form": "list", "timelength": 1, "playnum": 1}]})"},
    };
    for (auto& [what, text] : cases) {
        demo::VideoCatalog c;
        // The filters are the good ones from above, so an error can only come from the videos.
        EXPECT_TRUE(demo::VideoCatalog::load(*sys::parseJson(text), *sys::parseJson(filtersJson), c)) << what;
    }
}

TEST(VideoCatalogTest, ShippedDataHasTheLibraryTheClientNeeds) {
    // The real data files: enough videos for several pages, the two orders and a poster collision.
    auto read = [](const char* name) {
        auto text = sys::Files::read(std::string(ORV_SOURCE_DIR "/demo/data/") + name);
        // A file that is missing or not JSON ends up as an empty value here, so load() reports it
        // in the assertion below and nothing is dereferenced blindly.
        return sys::parseJson(text.value_or("")).value_or(sys::Json());
    };
    demo::VideoCatalog c;
    // Fatal, because the checks that follow make sense only on a loaded library.
    ASSERT_FALSE(demo::VideoCatalog::load(read("videos.json"), read("filters.json"), c));
    EXPECT_GE(c.videos().size(), 60u);
    std::map<std::string, int> lastComponents;
    // Counts posters by the part after the last slash, so "x/1.jpg" and "y/1.jpg" both count as
    // "1.jpg". Without a slash, rfind() gives npos and adding 1 wraps to 0, which keeps the whole
    // name.
    for (auto& v : c.videos()) lastComponents[v.poster.substr(v.poster.rfind('/') + 1)]++;
    bool collision = false;
    for (auto& [name, count] : lastComponents) collision = collision || count > 1;
    EXPECT_TRUE(collision) << "two posters should end in the same file name";
    std::string error;
    // This count is exact and rests on the default page size, so adding or removing videos in the
    // data file can change it.
    EXPECT_EQ(c.page({{"videotype", "orvaline"}, {"order", "rt"}}, error).pageCount, 4);
    EXPECT_EQ(error, "");
}

}  // namespace
