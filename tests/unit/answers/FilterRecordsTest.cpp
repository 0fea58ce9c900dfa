// Filter definitions: groups in display order, defaults and how they follow order and region.
#include <gtest/gtest.h>

#include "AnswerSupport.h"
#include "app/service/FilterDataEntity.h"

namespace {

using namespace orv;
using answers::decoded;
using answers::json;
using answers::roundTrip;
using Dict = FilterDataEntity::FilterDict;

// The members are deliberately not in the order of "sort", and "extra" is missing from it. Under
// "order", the mapping is keyed by the chosen order; under "cate", both mappings are keyed by
// region and have no entry for "all". The "nodate" entry has no date, and 2026 is a number both as
// key and as title, so the conversion to text is exercised too.
constexpr const char* kDefinitions = R"({
  "content": {
    "region": {"type_title": "地区", "default_key": "all",
               "list": [{"key": "all", "title": "全部"}, {"key": "domestic", "title": "国内"}, {"key": "overseas", "title": "海外"}]},
    "order": {"type_title": "排序", "default_key": "new",
              "list": [{"key": "new", "title": "最新"}, {"key": "hot", "title": "最热"}],
              "default_mapping": {"hot": {"cate": "football", "date": "week"}, "new": {"cate": "total", "date": "all"},
                                  "nodate": {"cate": "basketball"}}},
    "cate": {"type_title": "分类", "default_key": "total",
             "list": [{"key": "total", "title": "全部"}, {"key": "football", "title": "足球"}, {"key": "basketball", "title": "篮球"}],
             "mapping": {"domestic": [{"key": "hlb", "title": "河岭杯"}], "overseas": [{"key": "ocl", "title": "远洋联赛"}, {"key": "wsl", "title": "西岸超级联赛"}]},
             "cate_mapping_default_key": {"domestic": {"default_key": "hlb"}, "overseas": {"default_key": "ocl"}}},
    "date": {"type_title": "时间", "default_key": "all",
             "list": [{"key": "all", "title": "不限"}, {"key": "week", "title": "本周"}, {"key": 2026, "title": 2026}]},
    "extra": {"type_title": "不在排序里"}
  },
  "sort": ["order", "cate", "date", "region"]
})";

std::vector<std::string> groupKeys(const FilterDataEntity& data) {
    std::vector<std::string> keys;
    for (const auto& g : data.contentArray()) keys.push_back(g->key().value_or("<none>"));
    return keys;
}

// Returns the first group with the key, or null. A test with a repeated key therefore has to index
// contentArray() to reach the later group.
std::shared_ptr<FilterGroupEntity> group(const FilterDataEntity& data, const std::string& key) {
    for (const auto& g : data.contentArray())
        if (g->key() == key) return g;
    return nullptr;
}

// Used for freshly decoded records and for archived ones, so both are held to the same
// expectations. It expects the defaults as loaded; a call that follows an order or a region
// changes them and must come afterwards.
void checkDefinitions(const FilterDataEntity& data) {
    EXPECT_EQ(data.sort(), (std::vector<std::string>{"order", "cate", "date", "region"}));
    // Fatal, because the lookups below dereference the groups without testing for null.
    ASSERT_EQ(groupKeys(data), (std::vector<std::string>{"order", "cate", "date", "region"}));   // no "extra"
    auto order = group(data, "order");
    EXPECT_EQ(order->title(), "排序");
    EXPECT_EQ(order->defaultKey(), "new");
    ASSERT_EQ(order->list().size(), 2u);
    EXPECT_EQ(order->list()[1]->key(), "hot");
    EXPECT_EQ(order->list()[1]->title(), "最热");
    ASSERT_EQ(order->orderDefaultKeyMapping().size(), 3u);
    // Entries are picked by their key and not by position, so the check does not depend on the
    // order in which the mapping was read.
    for (const auto& entry : order->orderDefaultKeyMapping()) {
        ASSERT_TRUE(entry->key());
        if (*entry->key() == "hot") {
            EXPECT_EQ(entry->cate(), "football");
            EXPECT_EQ(entry->date(), "week");
        }
        if (*entry->key() == "nodate") EXPECT_FALSE(entry->date());
    }
    auto cate = group(data, "cate");
    ASSERT_EQ(cate->mapping().size(), 2u);
    for (const auto& region : cate->mapping()) {
        if (region->key() == "overseas") {
            ASSERT_EQ(region->list().size(), 2u);
            EXPECT_EQ(region->list()[1]->title(), "西岸超级联赛");
        } else {
            EXPECT_EQ(region->key(), "domestic");
            ASSERT_EQ(region->list().size(), 1u);
            EXPECT_EQ(region->list()[0]->key(), "hlb");
        }
    }
    ASSERT_EQ(cate->defaultKeyMapping().size(), 2u);
    // Each region is paired with its own default: "overseas" must give "ocl", and the other entry
    // "hlb".
    for (const auto& entry : cate->defaultKeyMapping())
        EXPECT_EQ(entry->defaultKeyValue(), entry->defaultKeyName() == "overseas" ? "ocl" : "hlb");
    auto date = group(data, "date");
    ASSERT_EQ(date->list().size(), 3u);
    EXPECT_EQ(date->list()[2]->key(), "2026");   // a number key is its decimal text
    EXPECT_EQ(date->list()[2]->title(), "2026");
    EXPECT_TRUE(date->mapping().empty());
}

TEST(FilterRecords, GroupsComeInSortOrderWhateverTheOrderOfTheMembers) {
    // The same definitions written with "sort" first and with "content" first.
    const std::string contentFirst = kDefinitions;
    auto sortAt = contentFirst.find("\"sort\"");
    // Swaps the two members by cutting the text. The first piece runs from "sort" up to and
    // including the last "]". The second starts behind the opening brace and stops before the
    // comma that precedes "sort": with that comma at position 20 it takes the 19 characters from 1
    // to 19. New braces and a comma join the pieces into valid JSON.
    std::string sortFirst = "{" + contentFirst.substr(sortAt, contentFirst.rfind(']') - sortAt + 1) + "," +
                            contentFirst.substr(1, contentFirst.rfind(',', sortAt) - 1) + "}";
    for (const auto& text : {contentFirst, sortFirst}) {
        auto data = decoded<FilterDataEntity>(text.c_str());
        checkDefinitions(*data);
    }
}

TEST(FilterRecords, DefinitionsSurviveTheArchiveWithTheirMediaKey) {
    auto data = decoded<FilterDataEntity>(kDefinitions);
    // The payload has no filter type, so it is set by hand; after the round trip it can only have
    // come from the archive.
    data->setFilterType("orvaline");
    auto back = roundTrip(data);
    ASSERT_TRUE(back);
    checkDefinitions(*back);
    EXPECT_EQ(back->filterType(), "orvaline");
    EXPECT_EQ(back->getDefaultFilterDict(), data->getDefaultFilterDict());
    // This comparison stays last because asking by order overwrites the defaults, here in both
    // records alike.
    EXPECT_EQ(back->getDefaultFilterDictByOrder("hot"), data->getDefaultFilterDictByOrder("hot"));
}

TEST(FilterRecords, MissingGroupsAndOddPayloads) {
    struct Case {
        const char* name;
        const char* payload;
        std::vector<std::string> groups;
        Dict defaults;
    };
    // Groups come from "sort", and "content" only fills them. In the first case "order" has no
    // content and still becomes a group, yet it adds no entry to the defaults. Without a usable
    // list in "sort", or with content that is not an object, there are no groups at all. The
    // number 7 in "sort" finds the member "7", and its default 1 becomes the text "1".
    const Case cases[] = {
        {"a sorted key without content", R"({"sort": ["order", "cate"], "content": {"cate": {"default_key": "total"}}})",
         {"order", "cate"}, {{"cate", "total"}}},
        {"empty sort", R"({"sort": [], "content": {"cate": {"default_key": "total"}}})", {}, {}},
        {"no sort", R"({"content": {"cate": {"default_key": "total"}}})", {}, {}},
        {"sort not a list", R"({"sort": "cate", "content": {"cate": {"default_key": "total"}}})", {}, {}},
        {"content not an object", R"({"sort": ["cate"], "content": [{"default_key": "total"}]})", {}, {}},
        {"number keys in sort", R"({"sort": [7], "content": {"7": {"default_key": 1}}})", {"7"}, {{"7", "1"}}},
        {"no payload object", R"([])", {}, {}},
    };
    for (const auto& c : cases) {
        auto data = decoded<FilterDataEntity>(c.payload);
        EXPECT_EQ(groupKeys(*data), c.groups) << c.name;
        EXPECT_EQ(data->getDefaultFilterDict(), c.defaults) << c.name;
    }
    auto data = decoded<FilterDataEntity>(cases[0].payload);
    // The group that was named in "sort" alone exists, but everything in it is empty; asking for
    // its default value gives null and does not fail.
    auto order = group(*data, "order");
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->title());
    EXPECT_FALSE(order->defaultKey());
    EXPECT_TRUE(order->list().empty());
    EXPECT_FALSE(order->getDefaultItemEntity());
}

TEST(FilterRecords, GroupSettersIgnoreValuesOfOtherKinds) {
    // Each member has the wrong kind: an object where a list belongs, a list where an object
    // belongs, a string and a number in place of mappings, and a list as title. The group itself
    // must survive with these fields empty.
    auto data = decoded<FilterDataEntity>(R"({"sort": ["cate"], "content": {"cate": {
        "list": {"key": "total"}, "mapping": [{"key": "x"}], "cate_mapping_default_key": "domestic",
        "default_mapping": 5, "type_title": ["x"]}}})");
    auto cate = group(*data, "cate");
    ASSERT_TRUE(cate);
    EXPECT_TRUE(cate->list().empty());
    EXPECT_TRUE(cate->mapping().empty());
    EXPECT_TRUE(cate->defaultKeyMapping().empty());
    EXPECT_TRUE(cate->orderDefaultKeyMapping().empty());
    EXPECT_FALSE(cate->title());
    // a list keeps its objects only: other elements have no value record to give
    auto mixed = decoded<FilterDataEntity>(R"({"sort": ["cate"], "content": {"cate": {"list": ["x", {"key": "a"}, 3]}}})");
    ASSERT_EQ(group(*mixed, "cate")->list().size(), 1u);
    EXPECT_EQ(group(*mixed, "cate")->list()[0]->key(), "a");
}

TEST(FilterRecords, DefaultsFollowTheChosenOrder) {
    auto data = decoded<FilterDataEntity>(kDefinitions);
    // The region entry stays "all" through every step below, because the order mappings carry only
    // a category and a date.
    const Dict initial{{"order", "new"}, {"cate", "total"}, {"date", "all"}, {"region", "all"}};
    EXPECT_EQ(data->getDefaultFilterDict(), initial);

    // Each step applies to the state the steps before it left.
    struct Step {
        std::optional<std::string> order;
        Dict expected;
    };
    // The sequence matters, as each call overwrites the stored defaults. After "hot" the category
    // is "football", so "latest" and the missing order still show it. "nodate" moves it to
    // "basketball" and drops the date entry altogether instead of leaving an empty one. "new"
    // names both fields and so brings back the initial state.
    const Step steps[] = {
        {"hot", {{"order", "hot"}, {"cate", "football"}, {"date", "week"}, {"region", "all"}}},
        // an order the mappings do not name keeps the defaults of the last one, yet is the order
        {"latest", {{"order", "latest"}, {"cate", "football"}, {"date", "week"}, {"region", "all"}}},
        // no order: the order group's own default
        {std::nullopt, {{"order", "new"}, {"cate", "football"}, {"date", "week"}, {"region", "all"}}},
        // a mapping without "date" clears the date default
        {"nodate", {{"order", "nodate"}, {"cate", "basketball"}, {"region", "all"}}},
        {"new", initial},
    };
    for (const auto& s : steps) EXPECT_EQ(data->getDefaultFilterDictByOrder(s.order), s.expected) << s.order.value_or("none");
    // the overwritten defaults are the record's: later readers see them
    data->changeDefaultKeyByOrder("hot");
    // The steps ended on "new" with "total", so "football" here comes from the call just made. The
    // default value is then looked up in the list by that new key.
    EXPECT_EQ(group(*data, "cate")->defaultKey(), "football");
    EXPECT_EQ(group(*data, "cate")->getDefaultItemEntity()->title(), "足球");
}

TEST(FilterRecords, OrderRulesNeedTheirGroups) {
    // Without an order group nothing follows an order, and no "order" entry is added.
    auto noOrder = decoded<FilterDataEntity>(R"({"sort": ["cate"], "content": {"cate": {"default_key": "total"}}})");
    // The category stays at "total": an order has no mapping to go by when its group is missing.
    EXPECT_EQ(noOrder->getDefaultFilterDictByOrder("hot"), (Dict{{"cate", "total"}}));
    // With a repeated key the last group is the one that changes.
    auto repeated = decoded<FilterDataEntity>(R"({"sort": ["order", "cate", "cate"], "content": {
        "order": {"default_key": "new", "default_mapping": {"hot": {"cate": "football", "date": "week"}}},
        "cate": {"default_key": "total"}}})");
    // The mapping also names a date, but there is no date group to receive it; only the category
    // changes.
    repeated->changeDefaultKeyByOrder("hot");
    ASSERT_EQ(repeated->contentArray().size(), 3u);
    // Read by position, since looking up "cate" by key would return the first of the two groups
    // both times.
    EXPECT_EQ(repeated->contentArray()[1]->defaultKey(), "total");
    EXPECT_EQ(repeated->contentArray()[2]->defaultKey(), "football");
}

TEST(FilterRecords, TheRegionSetsTheCategoryDefault) {
    auto data = decoded<FilterDataEntity>(kDefinitions);
    struct Case {
        const char* region;
        std::optional<std::string> cate;
    };
    // The cases run on one record and depend on their order. "nowhere" has no entry and answers
    // "ocl" only because "overseas" set it just before. "domestic" comes last and leaves "hlb",
    // which the check after the loop relies on.
    const Case cases[] = {{"overseas", "ocl"}, {"nowhere", "ocl"}, {"domestic", "hlb"}};
    for (const auto& c : cases) {
        EXPECT_EQ(data->getCateDefaultKeyByRegion(c.region), c.cate) << c.region;
        // The defaults are read again to show that the call changed the record and did not merely
        // return a value.
        EXPECT_EQ(data->getDefaultFilterDict().at("cate"), c.cate) << c.region;
    }
    // "hlb" is offered only for its region: the category list has no such value
    EXPECT_FALSE(group(*data, "cate")->getDefaultItemEntity());
    // With no category group there is nothing to set, and the answer is empty.
    auto noCate = decoded<FilterDataEntity>(R"({"sort": ["date"], "content": {"date": {"default_key": "all"}}})");
    EXPECT_FALSE(noCate->getCateDefaultKeyByRegion("overseas"));
}

TEST(FilterRecords, DefaultValuesAreFoundByTheirKeyText) {
    auto data = decoded<FilterDataEntity>(R"({"sort": ["date", "cate"], "content": {
        "date": {"default_key": 2026, "list": [{"key": "all", "title": "不限"}, {"key": 2026, "title": "2026年"}]},
        "cate": {"default_key": "gone", "list": [{"key": "total", "title": "全部"}]}}})");
    // The default and the key in the list are both the number 2026. They meet as the text "2026",
    // which is also what the defaults report.
    auto date = group(*data, "date")->getDefaultItemEntity();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->title(), "2026年");
    // a default that names no value has no value record, yet it is still a default
    EXPECT_FALSE(group(*data, "cate")->getDefaultItemEntity());
    EXPECT_EQ(data->getDefaultFilterDict(), (Dict{{"date", "2026"}, {"cate", "gone"}}));
}

}  // namespace
