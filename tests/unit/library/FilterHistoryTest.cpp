// The filter history: recording, picking, loading and saving, against small definitions.
#include <gtest/gtest.h>

#include "app/library/FilterCondition.h"
#include "app/library/FilterHistoryManager.h"
#include "app/service/FilterDataEntity.h"
#include "app/utility/FilePath.h"
#include "sys/Files.h"
#include "sys/Json.h"
#include "sys/Resources.h"

namespace {

using namespace orv;
using Titles = std::vector<std::string>;

// The region "overseas" has its own category list under "mapping", without football, and its own
// default category. The "order" group offers neither "total" nor "all", unlike the other three,
// which matters when the final entry is filled.
constexpr const char* kDefinitions = R"({
  "sort": ["order", "cate", "region", "date"],
  "content": {
    "order": {"type_title": "排序", "default_key": "pl",
              "list": [{"key": "pl", "title": "最多播放"}, {"key": "rt", "title": "最新发布"}]},
    "cate": {"type_title": "类型", "default_key": "total",
             "list": [{"key": "total", "title": "全部"}, {"key": "football", "title": "足球"},
                      {"key": "basketball", "title": "篮球"}, {"key": "tennis", "title": "网球"}],
             "mapping": {"overseas": [{"key": "total", "title": "全部"}, {"key": "tennis", "title": "网球"}]},
             "cate_mapping_default_key": {"overseas": {"default_key": "total"}}},
    "region": {"type_title": "地区", "default_key": "all",
               "list": [{"key": "all", "title": "不限"}, {"key": "domestic", "title": "本地"}, {"key": "overseas", "title": "海外"}]},
    "date": {"type_title": "年份", "default_key": "all",
             "list": [{"key": "all", "title": "不限"}, {"key": "y2026", "title": "2026"}, {"key": "y2025", "title": "2025"}]}
  }
})";

std::shared_ptr<FilterDataEntity> definitions(const std::string& mediaKey = "orvaline", const char* text = kDefinitions) {
    auto d = std::make_shared<FilterDataEntity>();
    d->loadFromDic(sys::Json::parse(text));
    d->setFilterType(mediaKey);
    return d;
}

// Fills the map the item already owns instead of giving it a new one. The index is left alone; a
// test that writes the file itself sets it separately.
std::shared_ptr<FilterHistoryItem> entry(const std::string& title, FilterDict condition) {
    auto item = std::make_shared<FilterHistoryItem>();
    item->setStrTitle(title);
    *item->GetFilterDict() = std::move(condition);
    return item;
}

class FilterHistoryTest : public ::testing::Test {
protected:
    // The file has to go before fresh() runs, because fresh() loads it; otherwise entries from an
    // earlier test would come back.
    void SetUp() override {
        sys::Files::remove(file());
        history = fresh();
    }
    // Makes a separate manager, not the shared one, and loads it from the file. Comparing it with
    // history shows what has really been saved. The filter type is set first because the history
    // file is kept per media key.
    static std::shared_ptr<FilterHistoryManager> fresh() {
        auto m = std::make_shared<FilterHistoryManager>();
        m->setFilterType(std::string("orvaline"));
        m->LoadFilterHistory();
        return m;
    }
    std::string file() const { return *FilePath::defaultPath().getFilterHistoryPath("orvaline"); }
    // Records one condition per title, as the callers do: record, then save.
    void record(const std::vector<std::pair<std::string, FilterDict>>& entries) {
        for (const auto& [title, condition] : entries) {
            history->UpdateFilterHistoryByItem(entry(title, condition));
            history->SaveFilterHistory();
        }
    }
    // Reads the stored index of every entry in list order, to check that it is renumbered whenever
    // entries move.
    std::vector<int> indices() const {
        std::vector<int> out;
        for (const auto& item : history->filterHistoryArray()) out.push_back(item->index());
        return out;
    }
    std::shared_ptr<FilterHistoryManager> history;
};

// Each new condition goes to the front, so the titles read in reverse order of recording. The
// sixth recording pushes out the oldest, 足球, and the final entry 全部 stays behind the five that
// remain.
TEST_F(FilterHistoryTest, SixRecordingsKeepTheFiveNewestThenTheFinalEntry) {
    record({{"足球", {{"cate", "football"}}}, {"篮球", {{"cate", "basketball"}}}, {"网球", {{"cate", "tennis"}}},
            {"本地", {{"region", "domestic"}}}, {"海外", {{"region", "overseas"}}}, {"2026", {{"date", "y2026"}}}});
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"2026", "海外", "本地", "网球", "篮球", "全部"}));
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(fresh()->GetFilterTitleArray(), history->GetFilterTitleArray());
}

// An equal condition moves the existing entry instead of adding a second one. The given "page"
// does not prevent the match. Entry 3 goes to 0, entries 0 to 2 each move down one place, and
// entry 4 stays where it is.
TEST_F(FilterHistoryTest, RecordingTheSameAsEntryThreeMovesItFirstAndSaves) {
    record({{"足球", {{"cate", "football"}}}, {"篮球", {{"cate", "basketball"}}}, {"网球", {{"cate", "tennis"}}},
            {"本地", {{"region", "domestic"}}}, {"海外", {{"region", "overseas"}}}});
    ASSERT_EQ(history->GetFilterTitleArray(), (Titles{"海外", "本地", "网球", "篮球", "足球", "全部"}));
    auto moved = history->filterHistoryArray()[3];
    history->UpdateFilterHistoryByItem(entry("篮球", {{"cate", "basketball"}, {"page", "3"}}));   // no save of its own
    // Compares pointers: it is the same object that moved, not a copy of it.
    EXPECT_EQ(history->filterHistoryArray()[0], moved);
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"篮球", "海外", "本地", "网球", "足球", "全部"}));
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(history->shouldDisplayLastFilterHistory());
    // No SaveFilterHistory was called after the move, so a matching file shows that the update
    // saved by itself.
    EXPECT_EQ(fresh()->GetFilterTitleArray(), history->GetFilterTitleArray());
}

// Every key of the stored entry must have the same value in the given one, while extra keys in the
// given one do not matter. "page", "pagesize" and "type" are skipped; "videotype" counts. The
// comparison can also change the stored entry: one without an "order" takes over the given order,
// so {cate: a} compared with {cate: a, order: pl} matches and afterwards holds both.
TEST(FilterHistoryItemTest, IsSameItemIsOneWayAndIgnoresPaging) {
    struct Case {
        const char* name;
        FilterDict stored, given;
        bool same;
        FilterDict storedAfter;
    };
    const Case cases[] = {
        {"subset", {{"cate", "a"}}, {{"cate", "a"}, {"date", "b"}}, true, {{"cate", "a"}}},
        {"superset", {{"cate", "a"}, {"date", "b"}}, {{"cate", "a"}}, false, {{"cate", "a"}, {"date", "b"}}},
        {"paging and type", {{"cate", "a"}, {"page", "1"}, {"pagesize", "20"}, {"type", "x"}},
         {{"cate", "a"}, {"page", "4"}, {"pagesize", "10"}, {"type", "y"}}, true,
         {{"cate", "a"}, {"page", "1"}, {"pagesize", "20"}, {"type", "x"}}},
        {"videotype", {{"cate", "a"}, {"videotype", "orvaline"}}, {{"cate", "a"}, {"videotype", "other"}}, false,
         {{"cate", "a"}, {"videotype", "orvaline"}}},
        {"order adopted", {{"cate", "a"}}, {{"cate", "a"}, {"order", "pl"}}, true, {{"cate", "a"}, {"order", "pl"}}},
        {"own order kept", {{"cate", "a"}, {"order", "rt"}}, {{"cate", "a"}, {"order", "pl"}}, false,
         {{"cate", "a"}, {"order", "rt"}}},
    };
    // entry() takes its condition by value, so an order adopted by the stored item does not alter
    // the table. The map is checked after the comparison because of that side effect.
    for (const auto& c : cases) {
        auto stored = entry("s", c.stored);
        EXPECT_EQ(stored->IsSameItem(*entry("g", c.given)), c.same) << c.name;
        EXPECT_EQ(*stored->GetFilterDict(), c.storedAfter) << c.name;
    }
}

// Because matching is one way, the stored {cate: football} counts as the same as {cate: football,
// region: overseas}. Merely moving the old entry would lose the region, so its title and its map
// must be taken from the wider condition too.
TEST_F(FilterHistoryTest, AWiderConditionRecordedOverANarrowerEntryIsKeptWhole) {
    record({{"足球", {{"cate", "football"}}}, {"篮球", {{"cate", "basketball"}}}});
    auto narrower = history->filterHistoryArray()[1];
    // Keeps hold of the map so that it can be compared by pointer later. Whoever already shares
    // this map sees the new contents.
    auto map = narrower->GetFilterDict();
    history->UpdateFilterHistoryByItem(entry("足球/海外", {{"cate", "football"}, {"region", "overseas"}}));
    EXPECT_EQ(history->filterHistoryArray()[0], narrower);
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"足球/海外", "篮球", "全部"}));
    EXPECT_EQ(narrower->GetFilterDict(), map);   // the same map, filled anew
    EXPECT_EQ(*map, (FilterDict{{"cate", "football"}, {"region", "overseas"}}));
    // Reads the file again to show that the wider condition was saved, not just the new order of
    // the entries.
    auto reread = fresh();
    EXPECT_EQ(*reread->filterHistoryArray()[0]->GetFilterDict(), *map);
}

// The final entry takes one value for each group of the definitions: "total" or "all" where
// offered, so "order" gets its first key, "pl". It can be neither deleted nor pushed out.
TEST_F(FilterHistoryTest, TheFinalEntryFollowsTheDefinitionsAndCannotBeDeleted) {
    history->setLastItemFilterByEntity(definitions());
    auto& final = *history->filterHistoryArray().back();
    // "total" or "all" where a group offers one, else its first value.
    EXPECT_EQ(*final.GetFilterDict(), (FilterDict{{"cate", "total"}, {"date", "all"}, {"order", "pl"}, {"region", "all"}}));
    (*final.GetFilterDict())["gone"] = "kept";
    // A second call merges into the existing map instead of clearing it, so a key that the
    // definitions do not know survives.
    history->setLastItemFilterByEntity(definitions());
    EXPECT_EQ(final.GetFilterDict()->at("gone"), "kept");
    EXPECT_EQ(history->dataEntity()->filterType(), "orvaline");

    record({{"足球", {{"cate", "football"}}}});
    // With one recorded entry, index 1 is the final entry; both this call and the one with -1 must
    // leave the list as it is.
    history->DeleteFilterHistoryByIndex(1);
    history->DeleteFilterHistoryByIndex(-1);
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"足球", "全部"}));
    history->DeleteFilterHistoryByIndex(0);
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"全部"}));
    // The deletion reached the file without a separate save.
    EXPECT_EQ(fresh()->GetFilterTitleArray(), (Titles{"全部"}));
}

// Index 1 is the older entry, 足球. Picking it with an order moves it to the front, stores the order
// key and adds the order's title behind a slash. A further pick at index 0 leaves the title as it
// is, so order titles do not pile up.
TEST_F(FilterHistoryTest, PickingWithAnOrderAppendsItOnce) {
    record({{"足球", {{"cate", "football"}}}, {"篮球", {{"cate", "basketball"}}}});
    history->UpdateFilterHistoryWithOrder(std::string("rt"), std::string("最新发布"), 1);
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"足球/最新发布", "篮球", "全部"}));
    EXPECT_EQ(history->filterHistoryArray()[0]->GetFilterDict()->at("order"), "rt");
    EXPECT_TRUE(history->shouldDisplayLastFilterHistory());
    history->UpdateFilterHistoryWithOrder(std::string("pl"), std::string("最多播放"), 0);
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"足球/最新发布", "篮球", "全部"}));
    EXPECT_EQ(fresh()->GetFilterTitleArray(), history->GetFilterTitleArray());
    // Picks of recorded entries turn the flag on; picking the final entry turns it off again.
    history->UpdateFilterHistoryWithOrder(std::string("pl"), std::string("最多播放"), 2);   // the final entry
    EXPECT_FALSE(history->shouldDisplayLastFilterHistory());
}

// A pick does not simply return the stored map. It is built again from the current definitions, so
// values no longer offered give way to defaults, and the entry's title follows.
TEST_F(FilterHistoryTest, APickIsRebuiltAgainstTheDefinitionsInForce) {
    // The order of recording matters. The entry with a date comes first, and since it holds more
    // than {cate: basketball} the later one does not match it. The other way round, the narrow
    // entry would be widened and the list would be one shorter.
    record({{"篮球/2026", {{"cate", "basketball"}, {"date", "y2026"}}}, {"篮球", {{"cate", "basketball"}}},
            {"足球/本地", {{"cate", "football"}, {"region", "domestic"}}}});
    ASSERT_EQ(history->GetFilterTitleArray(), (Titles{"足球/本地", "篮球", "篮球/2026", "全部"}));
    EXPECT_FALSE(history->GetFilterDictByIndex(0)) << "no definitions yet";
    history->setLastItemFilterByEntity(definitions("other"));
    EXPECT_FALSE(history->GetFilterDictByIndex(0)) << "definitions of another media key";
    EXPECT_FALSE(history->GetFilterDictByIndex(7));
    EXPECT_FALSE(history->GetFilterDictByIndex(-1));

    history->setLastItemFilterByEntity(definitions());
    auto unchanged = history->GetFilterDictByIndex(0);
    ASSERT_TRUE(unchanged);
    // Groups missing from the entry are filled with their defaults, here date "all". No "order" is
    // added, since the entry had none. Values at their default stay out of the title.
    EXPECT_EQ(*unchanged, (FilterDict{{"cate", "football"}, {"date", "all"}, {"region", "domestic"}}));
    EXPECT_EQ(history->GetFilterTitleArray()[0], "足球/本地");
    // The final entry is the exception: its own map is returned, the same pointer, and not a
    // rebuilt one.
    EXPECT_EQ(history->GetFilterDictByIndex(3), history->filterHistoryArray()[3]->GetFilterDict());   // the final map

    // Basketball is no longer offered: its entries fall back to the category default.
    std::string withoutBasketball = kDefinitions;
    // The trailing comma belongs to the text being cut, so what is left is still valid JSON. The
    // text must match kDefinitions exactly, since find() would otherwise return npos and erase()
    // would throw.
    const std::string basketball = R"({"key": "basketball", "title": "篮球"},)";
    withoutBasketball.erase(withoutBasketball.find(basketball), basketball.size());
    history->setLastItemFilterByEntity(definitions("orvaline", withoutBasketball.c_str()));
    // Basketball falls back to "total", which gets no title, so 篮球/2026 becomes 2026. Just the
    // picked entry is rebuilt: entry 1 keeps its old title until it is picked itself.
    auto retitled = history->GetFilterDictByIndex(2);
    ASSERT_TRUE(retitled);
    EXPECT_EQ(*retitled, (FilterDict{{"cate", "total"}, {"date", "y2026"}, {"region", "all"}}));
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"足球/本地", "篮球", "2026", "全部"}));
    EXPECT_EQ(history->filterHistoryArray()[2]->index(), 2);
    EXPECT_EQ(fresh()->GetFilterTitleArray()[2], "篮球/2026") << "replaced in memory only";

    // With basketball gone this entry has nothing but defaults, the same as no filter. It is
    // removed, null is returned, and the list is saved. That save also carries the title 2026 into
    // the file, which until now was changed in memory only.
    EXPECT_FALSE(history->GetFilterDictByIndex(1)) << "nothing left to show";
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"足球/本地", "2026", "全部"}));
    EXPECT_EQ(fresh()->GetFilterTitleArray(), (Titles{"足球/本地", "2026", "全部"}));
}

// The region decides which categories are valid. For "overseas" the mapped list holds just "total"
// and "tennis", so football becomes "total" and the title shrinks to 海外, while tennis is kept.
TEST_F(FilterHistoryTest, ARegionPickNarrowsTheCategoriesToThatRegion) {
    record({{"网球/海外", {{"cate", "tennis"}, {"region", "overseas"}}}, {"足球/海外", {{"cate", "football"}, {"region", "overseas"}}}});
    auto d = definitions();
    history->setLastItemFilterByEntity(d);
    // Overseas offers no football: the region's default category takes its place.
    auto picked = history->GetFilterDictByIndex(0);
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (FilterDict{{"cate", "total"}, {"date", "all"}, {"region", "overseas"}}));
    EXPECT_EQ(history->GetFilterTitleArray()[0], "海外");
    auto tennis = history->GetFilterDictByIndex(1);
    ASSERT_TRUE(tennis);
    EXPECT_EQ(tennis->at("cate"), "tennis");
}

TEST_F(FilterHistoryTest, LoadsRepairWhatTheFileHolds) {
    // Writes a history file directly, past the manager, so that it can hold lists the manager
    // would not save. ASSERT_TRUE inside the lambda leaves the lambda, not the test.
    auto write = [&](const std::vector<std::pair<int, std::string>>& entries) {
        RecordList list;
        for (const auto& [index, title] : entries) {
            auto item = entry(title, {{"cate", title}});
            item->setIndex(index);
            list.push_back(item);
        }
        ASSERT_TRUE(sys::Files::writeAtomically(file(), *EntityBase::archive(list), sys::Files::Durability::Cache));
    };
    // The preparation is kept as a function and run inside the loop, because all cases write the
    // same file; run at once, each would overwrite the one before it.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Titles titles;
    };
    // What a load has to put right: unreadable content counts as no history, entries are sorted by
    // index, so b(1), a(0) gives a, b, a missing final entry is added, no more than five others
    // are kept, and an entry stored with index 5 gets the title 全部 back.
    const Case cases[] = {
        {"missing", [&] { sys::Files::remove(file()); }, {"全部"}},
        {"corrupt", [&] { ASSERT_TRUE(sys::Files::writeAtomically(file(), "\xa1\x00garbage", sys::Files::Durability::Cache)); },
         {"全部"}},
        {"a single record", [&] {
             // This is a readable archive of the wrong shape: one record where a list is expected.
             auto one = entry("x", {});
             ASSERT_TRUE(sys::Files::writeAtomically(file(), *EntityBase::archive(RecordPtr(one)), sys::Files::Durability::Cache));
         }, {"全部"}},
        {"no final entry", [&] { write({{1, "b"}, {0, "a"}}); }, {"a", "b", "全部"}},
        {"seven entries", [&] { write({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "f"}, {5, "全部"}}); },
         {"a", "b", "c", "d", "e", "全部"}},
        {"final entry retitled", [&] { write({{0, "a"}, {5, "anything"}}); }, {"a", "全部"}},
    };
    for (const auto& c : cases) {
        c.prepare();
        auto loaded = fresh();
        EXPECT_EQ(loaded->GetFilterTitleArray(), c.titles) << c.name;
        int position = 0;
        for (const auto& item : loaded->filterHistoryArray()) {
            // The final entry has index 5 however short the list is, while the others are numbered
            // by position. For a, 全部 that gives 0 and 5.
            bool last = position + 1 == int(loaded->filterHistoryArray().size());
            EXPECT_EQ(item->index(), last ? 5 : position) << c.name;
            ++position;
        }
    }
}

// Checks that the seed shipped in the resources loads like a saved history and that its entries
// can be picked against the definitions.
TEST_F(FilterHistoryTest, TheSeedHoldsDemoFiltersAndTheFinalEntry) {
    auto seed = sys::Resources::path("orvaline.dat");
    ASSERT_TRUE(seed && sys::Files::exists(*seed));
    ASSERT_TRUE(sys::Files::copy(*seed, file()));
    // The manager made in SetUp loaded before the seed was in place, so a new one is needed to
    // read it.
    history = fresh();
    EXPECT_EQ(history->GetFilterTitleArray(), (Titles{"足球", "网球/海外", "篮球/最新发布", "全部"}));
    history->setLastItemFilterByEntity(definitions());
    auto picked = history->GetFilterDictByIndex(1);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->at("cate"), "tennis");
    EXPECT_EQ(picked->at("region"), "overseas");
}

// The condition keeps the pointer it is given, not a copy, so a "page" the owner writes afterwards
// is visible through it. It starts with an empty map, not with null, but null can be set.
TEST(FilterConditionTest, HoldsTheGiversMapItself) {
    auto& current = FilterCondition::shareInstance();
    ASSERT_TRUE(current.filterDic());
    EXPECT_TRUE(current.filterDic()->empty());
    auto owners = std::make_shared<FilterDict>(FilterDict{{"order", "pl"}});
    current.setFilterDic(owners);
    (*owners)["page"] = "2";
    EXPECT_EQ(current.filterDic()->at("page"), "2");
    current.setFilterDic(nullptr);
    EXPECT_FALSE(current.filterDic());
}

}  // namespace
