/*
 * Loads JSON into test records and checks how each value is converted, skipped or turned into a
 * nested record. Two maps of the record steer a JSON key: the class map, which turns objects into
 * other records, and the key map, which names the property to fill. The property's declared kind
 * then picks the conversion. Some checks read the result through the class's property table,
 * others through the typed getters.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ShowEntity.h"

namespace {

using orv::PropertyValue;
using test::EpisodeEntity;
using test::ShowEntity;

sys::Json json(const char* text) { return sys::Json::parse(text); }

// The lookup result is dereferenced directly, so the property has to be one the class declares.
PropertyValue valueOf(const orv::EntityBase& record, const std::string& property) {
    return record.entityClass().property(property)->get(record);
}

PropertyValue text(const char* t) { return std::string(t); }
// An unset property reads as monostate through the table, although count() itself returns a null
// JSON value.
PropertyValue none() { return std::monostate{}; }

TEST(EntityBase, SetFieldConvertsByTheDeclaredKind) {
    struct Case {
        const char* key;
        const char* value;   // JSON text
        const char* property;
        PropertyValue expected;
    };
    // Number texts are read like atoi, up to the first character that does not fit, with 0 when no
    // digit leads. Values beyond 32 bits are clamped, so "2147483648" gives 2147483647. JSON
    // numbers skip both steps, and 2.5 stays 2.5. As text, 18446744073709551615 keeps its digits,
    // which a detour through double would lose.
    const Case cases[] = {
        // number properties: the leading integer of a text, a number unchanged
        {"count", R"(" 3 ")", "count", sys::Json(3)},
        {"count", R"("7.9")", "count", sys::Json(7)},
        {"count", R"("\t-12abc")", "count", sys::Json(-12)},
        {"count", R"("\n 4")", "count", sys::Json(4)},
        {"count", R"("+8")", "count", sys::Json(8)},
        {"count", R"("x12")", "count", sys::Json(0)},
        {"count", R"("")", "count", sys::Json(0)},
        {"count", R"("99999999999")", "count", sys::Json(INT32_MAX)},
        {"count", R"("-99999999999")", "count", sys::Json(INT32_MIN)},
        {"count", R"("2147483648")", "count", sys::Json(INT32_MAX)},
        {"count", R"("-2147483648")", "count", sys::Json(INT32_MIN)},
        {"count", "5", "count", sys::Json(5)},
        {"count", "2.5", "count", sys::Json(2.5)},
        {"count", "true", "count", none()},
        {"count", "[1]", "count", none()},
        {"count", R"({"a":1})", "count", none()},
        // text properties: trimmed of spaces and tabs only, numbers as decimal text
        {"title", "7", "title", text("7")},
        {"title", "-3", "title", text("-3")},
        {"title", "12.5", "title", text("12.5")},
        {"title", "45.0", "title", text("45")},
        {"title", "0.1", "title", text("0.1")},
        {"title", "1e21", "title", text("1e+21")},
        {"title", "18446744073709551615", "title", text("18446744073709551615")},
        {"title", R"(" \t a b \t")", "title", text("a b")},
        {"title", R"(" line\n")", "title", text("line\n")},
        {"title", "false", "title", none()},
        {"title", "null", "title", none()},
        {"title", R"(["a"])", "title", none()},
        {"title", R"({"a":"b"})", "title", none()},
        // a renamed key fills the property it names
        {"name", R"("renamed")", "title", text("renamed")},
        // read-only, unmapped and scalar properties are never filled
        {"code", R"("x")", "code", none()},
        {"rawText", R"("x")", "rawText", none()},
        {"rank", "5", "rank", sys::Json(0)},
        {"live", "1", "live", sys::Json(0)},
        // list and dictionary properties take the value as it came (texts trimmed)
        {"tags", R"(["a", 1])", "tags", json(R"(["a", 1])")},
        {"tags", R"({"k":"v"})", "tags", json(R"({"k":"v"})")},
        {"tags", R"(" t ")", "tags", sys::Json("t")},
        {"info", R"({"k":[1,2]})", "info", json(R"({"k":[1,2]})")},
        // a record property is filled only through the class map
        {"detail", R"("x")", "detail", none()},
    };
    for (const auto& c : cases) {
        const sys::Json value = json(c.value);
        // Two fresh records, so a value left by the copying call cannot hide a failure of the
        // moving one.
        ShowEntity copied, moved;
        copied.setField(value, c.key);
        moved.setField(sys::Json(value), c.key);   // a payload handed over moves into the record
        EXPECT_EQ(valueOf(copied, c.property), c.expected) << c.key << " <- " << c.value;
        EXPECT_EQ(valueOf(moved, c.property), c.expected) << c.key << " <- " << c.value << " (moved)";
    }
}

// Only the first element of a list matters: ["text", {...}] is ignored even though an object
// follows, and so is a list inside a list.
TEST(EntityBase, LoadFromDicIgnoresAnythingButAnObjectOrAListStartingWithOne) {
    const char* unchanged[] = {"[]", R"("text")", R"(["text", {"title":"b"}])", "5", "null", "true", "[[{\"title\":\"c\"}]]"};
    for (const char* input : unchanged) {
        ShowEntity show;
        show.setTitle("kept");
        // Comparing addresses shows that the call returns the record itself, even when it loads
        // nothing.
        EXPECT_EQ(&show.loadFromDic(json(input)), &show);
        EXPECT_EQ(show.title(), "kept") << input;
        EXPECT_TRUE(show.count().is_null()) << input;
    }
    ShowEntity show;
    show.loadFromDic(json(R"([{"title":"first","count":"2"}, {"title":"second"}])"));
    EXPECT_EQ(show.title(), "first");
    EXPECT_EQ(show.count(), 2);
}

// The keys fail for different reasons: a null does not overwrite, "unknown" has no property,
// "code" is read-only, and "raw" maps to a text property that takes no object.
TEST(EntityBase, NullUnmappedAndReadOnlyKeysLeaveTheRecordAlone) {
    ShowEntity show;
    show.setTitle("kept");
    show.loadFromDic(json(R"({"title": null, "unknown": "x", "code": "c", "raw": {"a": 1}})"));
    EXPECT_EQ(show.title(), "kept");
    EXPECT_FALSE(show.code());
    EXPECT_FALSE(show.rawText());
}

TEST(EntityBase, ObjectsBecomeNestedRecordsOnlyUnderAClassMapEntry) {
    for (bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "moved" : "copied");
        // "name" fills title in a show but name in an episode, and "title" means nothing to an
        // episode, so a mix-up of the two key maps would show.
        const sys::Json answer = json(R"({
            "detail": {"name": " pilot ", "size": "31", "title": "not an episode key"},
            "info": {"name": " pilot "},
            "raw": {"name": "x"},
            "list": [{"name": "one", "size": 1}, "not an object", {"size": 2.5}]
        })");
        ShowEntity show;
        if (handedOver) show.loadFromDic(sys::Json(answer));
        else show.loadFromDic(answer);
        ASSERT_TRUE(show.detail());
        EXPECT_EQ(show.detail()->name(), "pilot");   // filled by the episode's own key map
        EXPECT_EQ(show.detail()->size(), 31);
        EXPECT_EQ(show.info(), json(R"({"name": " pilot "})"));   // handed over unchanged
        EXPECT_FALSE(show.rawText());                               // a text property skips objects
        // The text in the middle still yields a record, an empty one, so positions match the JSON
        // list.
        ASSERT_EQ(show.episodes().size(), 3u);
        EXPECT_EQ(show.episodes()[0]->name(), "one");
        EXPECT_FALSE(show.episodes()[1]->name());
        EXPECT_EQ(show.episodes()[2]->size(), 2.5);
    }
}

// A new ShowEntity already maps "detail" to EpisodeEntity, so the second mapping changes nothing.
// For "info" the unknown name still counts as an entry, which blocks the plain dictionary that the
// property would otherwise take.
TEST(EntityBase, ClassMapKeepsTheFirstClassAndSkipsUnknownClasses) {
    ShowEntity show;
    show.addMappingWithClassName("ShowEntity", "detail");   // too late: "detail" is taken
    show.addMappingWithClassName("NoSuchEntity", "info");
    EXPECT_EQ(show.getClassNameFromDic("detail"), "EpisodeEntity");
    show.loadFromDic(json(R"({"detail": {"name": "x"}, "info": {"k": 1}})"));
    EXPECT_TRUE(show.detail());
    EXPECT_TRUE(show.info().is_null());   // an unknown class skips the key altogether
}

TEST(EntityBase, InitRegistersTheSharedKeyMapAndPresets) {
    ShowEntity a, b;
    ASSERT_EQ(a.subClassDict().size(), 1u);
    EXPECT_EQ(a.subClassDict().at("ShowEntity"), b.subClassDict().at("ShowEntity"));   // one map per class
    // The lookup runs from JSON key to property name; "rawText" is a property and not a mapped
    // key, so it finds nothing.
    EXPECT_EQ(a.getParmeFromDic("raw"), "rawText");
    EXPECT_FALSE(a.getParmeFromDic("rawText"));
    EXPECT_EQ(a.externFieldDict(), json(R"({"page": ""})"));
    EpisodeEntity episode;
    EXPECT_EQ(episode.externFieldDict(), sys::Json::object());
    EXPECT_TRUE(episode.jsonKeyToClass().empty());
}

TEST(EntityBase, PropertyNamesComeInDeclarationOrder) {
    std::vector<std::string> names{"already there"};
    // Names are appended, so what the vector held before stays in front.
    orv::EntityBase::getAllPropertyArray(names, ShowEntity::declaredClass());
    EXPECT_EQ(names, (std::vector<std::string>{"already there", "title", "count", "code", "rawText", "tags", "info",
                                               "detail", "episodes", "rank", "live"}));
}

TEST(EntityBase, RecordsAreMadeByClassName) {
    // Refers to the class first, so that the lookup by name does not depend on other tests having
    // run.
    orv::RecordClass::of<ShowEntity>();
    auto made = orv::RecordClass::create("ShowEntity");
    ASSERT_TRUE(std::dynamic_pointer_cast<ShowEntity>(made));
    EXPECT_EQ(made->externFieldDict(), json(R"({"page": ""})"));   // made by its init
    EXPECT_FALSE(orv::RecordClass::create("NoSuchEntity"));
}

}  // namespace
