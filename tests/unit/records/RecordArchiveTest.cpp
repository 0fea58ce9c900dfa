/*
 * Checks that records survive the trip through archive bytes, and that reader and writer refuse
 * malformed or overly deep trees. A record or a list of records is the root: EntityBase::archive
 * turns it into CBOR bytes and EntityBase::unarchive back into a variant of the two. Refusal shows
 * as an empty optional in both directions. Shapes that the writers do not produce are built by
 * hand with cbor() and record(), which bypass the archive writer's checks. Depth counts the root
 * and every container inside it, up to 32 levels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ShowEntity.h"
#include "sys/Archive.h"

namespace {

using orv::EntityBase;
using test::EpisodeEntity;
using test::ShowEntity;

sys::Json json(const char* text) { return sys::Json::parse(text); }

// The values are picked to be easily lost or confused: a size of 2^64 - 1 that fits neither a
// signed integer nor a double exactly, a null inside a list, and plain dictionaries whose keys
// look like the archive's own "$class" tag. If those keys were not escaped, "info" would come back
// as an EpisodeEntity instead of a dictionary.
std::shared_ptr<ShowEntity> filledShow() {
    auto show = std::make_shared<ShowEntity>();
    show->loadFromDic(json(R"({
        "title": "Evening match", "count": 12.25, "tags": ["a", 2, -3, 1.5, true, null, {"$class": "ShowEntity", "$": {"$$": []}}],
        "info": {"$class": "EpisodeEntity", "$$x": 1, "n": null},
        "detail": {"name": "pilot", "size": 18446744073709551615},
        "list": [{"name": "one", "size": -1}, {"name": "two"}]
    })"));
    show->setRank(-7);
    show->setLive(true);
    (*show->externFieldDict())["page"] = "2";
    (*show->externFieldDict())["$class"] = "not a record";
    return show;
}

// Any failure along the way gives null: no bytes, no root, a list root, or a record of another
// class. Callers therefore need one ASSERT_TRUE before using the result.
std::shared_ptr<ShowEntity> restored(const std::shared_ptr<ShowEntity>& show) {
    auto bytes = EntityBase::archive(EntityBase::ArchiveRoot(show));
    if (!bytes) return nullptr;
    auto root = EntityBase::unarchive(*bytes);
    if (!root || !std::holds_alternative<orv::RecordPtr>(*root)) return nullptr;
    return std::dynamic_pointer_cast<ShowEntity>(std::get<orv::RecordPtr>(*root));
}

TEST(RecordArchive, EveryDeclaredPropertySurvivesARoundTrip) {
    auto show = filledShow();
    auto back = restored(show);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), "Evening match");
    EXPECT_EQ(back->count(), 12.25);
    // The JSON has no "code", and absence has to survive as absence.
    EXPECT_FALSE(back->code());
    // plain values keep keys that look like archive tags as plain data
    EXPECT_EQ(back->tags(), show->tags());
    EXPECT_EQ(back->info(), json(R"({"$class": "EpisodeEntity", "$$x": 1, "n": null})"));
    ASSERT_TRUE(back->detail());
    EXPECT_EQ(back->detail()->name(), "pilot");
    // Compared with the original rather than a literal, so the unsigned 64-bit value must match
    // exactly.
    EXPECT_EQ(back->detail()->size(), show->detail()->size());
    ASSERT_EQ(back->episodes().size(), 2u);
    EXPECT_EQ(back->episodes()[0]->name(), "one");
    EXPECT_EQ(back->episodes()[0]->size(), -1);
    EXPECT_EQ(back->episodes()[1]->name(), "two");
    // The second episode came without a size, which stays null and does not turn into 0.
    EXPECT_TRUE(back->episodes()[1]->size().is_null());
    EXPECT_EQ(back->rank(), -7);
    EXPECT_TRUE(back->live());
    EXPECT_EQ(back->externFieldDict(), show->externFieldDict());
}

TEST(RecordArchive, RestoredRecordsHaveNoMapsAndNoExternFieldsUnlessArchived) {
    auto back = restored(filledShow());
    ASSERT_TRUE(back);
    // The maps that guide filling from JSON are not restored, which is why the loadFromDic below
    // leaves the title unchanged.
    EXPECT_TRUE(back->subClassDict().empty());
    EXPECT_TRUE(back->jsonKeyToClass().empty());
    EXPECT_FALSE(back->getParmeFromDic("title"));
    // and a restored record is never filled from JSON again
    back->loadFromDic(json(R"({"title": "changed"})"));
    EXPECT_EQ(back->title(), "Evening match");

    auto bare = std::make_shared<EpisodeEntity>();
    // No dictionary at all is different from an empty one, and the archive has to keep that
    // difference.
    bare->setExternFieldDict(std::nullopt);
    auto bytes = EntityBase::archive(EntityBase::ArchiveRoot(bare));
    ASSERT_TRUE(bytes);
    auto root = EntityBase::unarchive(*bytes);
    ASSERT_TRUE(root);
    EXPECT_FALSE(std::get<orv::RecordPtr>(*root)->externFieldDict());
}

TEST(RecordArchive, ListRootsRoundTripInOrder) {
    orv::RecordList list;
    for (const char* name : {"a", "b", "c"}) {
        auto e = std::make_shared<EpisodeEntity>();
        e->loadFromDic(sys::Json{{"name", name}});
        list.push_back(e);
    }
    auto bytes = EntityBase::archive(list);
    ASSERT_TRUE(bytes);
    auto root = EntityBase::unarchive(*bytes);
    ASSERT_TRUE(root && std::holds_alternative<orv::RecordList>(*root));
    const auto& back = std::get<orv::RecordList>(*root);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<EpisodeEntity>(back[2])->name(), "c");

    // An empty list is a valid root: it yields bytes and comes back as a list, not as a refusal.
    auto empty = EntityBase::archive(orv::RecordList{});
    ASSERT_TRUE(empty);
    auto emptyRoot = EntityBase::unarchive(*empty);
    ASSERT_TRUE(emptyRoot && std::holds_alternative<orv::RecordList>(*emptyRoot));
    EXPECT_TRUE(std::get<orv::RecordList>(*emptyRoot).empty());
}

// Encodes a tree as it stands, without class checks, escaping or a depth limit, so a test can feed
// the reader what the archive writer would turn down.
std::string cbor(const sys::Json& tree) {
    std::string bytes;
    sys::Json::to_cbor(tree, bytes);
    return bytes;
}

// An episode record whose name is the given CBOR item, as the writer would frame it.
std::string record(const std::string& nameItem) {
    // 0xbf opens an open-ended map and 0xff closes it; 0x66, 0x6d and 0x64 announce texts of 6, 13
    // and 4 bytes. The literal is split before "EpisodeEntity" because E is a hex digit and would
    // otherwise be read as part of the escape \x6d.
    return "\xbf\x66$class\x6d" "EpisodeEntity" "\x64name" + nameItem + "\xff";
}

// A record whose dictionary property nests `dicts` levels deep.
sys::Json nested(int dicts) {
    // The innermost object is the first level, so the loop adds dicts - 1 more. nested(31) is 30
    // wrappers around an empty object, and the record on top makes 32 levels.
    sys::Json node = sys::Json::object();
    for (int i = 1; i < dicts; ++i) node = sys::Json{{"a", node}};
    return sys::Json{{"$class", "ShowEntity"}, {"info", node}};
}

TEST(RecordArchive, AnythingButAnArchiveOfKnownRecordsYieldsNoRecord) {
    EpisodeEntity::declaredClass();
    // Starting from a valid archive means that the truncated and trailing-byte cases can fail only
    // because of the damage done to them.
    std::string good = *EntityBase::archive(EntityBase::ArchiveRoot(filledShow()));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Byte strings with an explicit length may contain zeros, at which a plain literal would end.
    // In "text longer than the file" the head claims 2^32 bytes while one follows; a reader that
    // cut the length to 32 bits would see 0 and miss it. The huge list and map counts must
    // likewise be refused from the head, not by trying to reserve room.
    const Case cases[] = {
        {"empty", ""},
        {"text", "not an archive at all"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"trailing bytes", good + "x"},
        {"json text of a record", R"({"$class": "EpisodeEntity", "name": "x"})"},
        {"foreign class", cbor(json(R"({"$class": "EvilEntity", "name": "x"})"))},
        {"foreign nested class", cbor(json(R"({"$class": "ShowEntity", "detail": {"$class": "EvilEntity"}})"))},
        {"class tag not a text", cbor(json(R"({"$class": 5})"))},
        {"plain root", cbor(json(R"({"name": "x"})"))},
        {"number root", cbor(json("42"))},
        {"list with a plain element", cbor(json(R"([{"$class": "EpisodeEntity"}, 3])"))},
        {"unescaped dollar key", cbor(json(R"({"$class": "EpisodeEntity", "$name": "x"})"))},
        {"binary value", cbor(sys::Json{{"$class", "EpisodeEntity"}, {"name", sys::Json::binary({1, 2})}})},
        {"tagged value", std::string("\xc1\x01", 2)},
        {"too deep", cbor(nested(32))},
        {"deep unterminated lists", std::string(100000, '\x81')},
        // Items the writers never make; the library would recurse on the first ones without bound.
        {"nested open-ended texts", std::string(60000, '\x7f')},
        {"nested open-ended byte strings", std::string(60000, '\x5f')},
        {"open-ended text value", record("\x7f\x61x\xff")},
        {"open-ended byte string value", record("\x5f\x41x\xff")},
        {"open-ended list value", record("\x9f\x01\xff")},
        {"tag before a value", record("\xc0\x61x")},
        {"undefined", record("\xf7")},
        {"one-byte simple value", record(std::string("\xf8\x20", 2))},
        {"reserved length", record("\x1c")},
        {"number as a key", std::string("\xbf\x01\x02\xff", 4)},
        {"break after a key", std::string("\xbf\x66$class\xff", 9)},
        {"break in a list", std::string("\x81\xff", 2)},
        {"text longer than the file", record(std::string("\x7b\x00\x00\x00\x01\x00\x00\x00\x00x", 10))},
        {"list longer than the file", record(std::string("\x9b\x7f\xff\xff\xff\xff\xff\xff\xff", 9))},
        {"map longer than the file", record(std::string("\xbb\x7f\xff\xff\xff\xff\xff\xff\xff", 9))},
        {"float cut short", record(std::string("\xfb\x3f\xf0", 3))},
    };
    // The long runs of nested heads also have to return normally: a reader recursing once per byte
    // would exhaust the stack before it could refuse.
    for (const auto& c : cases) EXPECT_FALSE(EntityBase::unarchive(c.bytes)) << c.what;
    EXPECT_TRUE(EntityBase::unarchive(cbor(nested(31))));   // the record and 31 dictionaries: 32 levels
}

TEST(RecordArchive, WriterRefusesWhatTheReaderWouldRefuse) {
    EXPECT_FALSE(sys::Archive::write(sys::Archive::plain(json(R"({"name": "x"})"))));
    EXPECT_FALSE(sys::Archive::write(sys::Archive::Tree(3)));
    // A record inside 40 arrays is 41 levels deep. The tree is otherwise valid, so depth is the
    // only ground for refusing it.
    sys::Archive::Tree deep = sys::Archive::record("EpisodeEntity");
    for (int i = 0; i < 40; ++i) deep = sys::Archive::Tree::array({deep});
    EXPECT_FALSE(sys::Archive::write(deep));
    EXPECT_FALSE(EntityBase::archive(orv::RecordPtr()));
    // Both sides share one bound: with 31 dictionaries the record reaches 32 levels and is
    // written, with 32 it reaches 33 and is refused.
    for (int dicts : {31, 32}) {
        sys::Json info = sys::Json::object();
        for (int i = 1; i < dicts; ++i) info = sys::Json{{"a", info}};
        auto show = std::make_shared<ShowEntity>();
        show->loadFromDic(sys::Json{{"info", info}});
        EXPECT_EQ(EntityBase::archive(EntityBase::ArchiveRoot(show)).has_value(), dicts == 31) << dicts;
    }
    // One null element spoils the whole list; it is not skipped.
    EXPECT_FALSE(EntityBase::archive(orv::RecordList{nullptr}));
}

// The reader checks the bytes' shape first: everything either writer makes must still pass.
TEST(RecordArchive, EveryValueTheWritersMakeReadsBack) {
    sys::Json values = sys::Json::array();
    // The pairs sit on either side of CBOR's length steps: 23 fits in the head itself, 24 needs
    // one more byte, 256 two, 65536 four and 4294967296 eight. Negative numbers are stored as -1 -
    // n, so -24 is held as 23 and -25 as 24, which puts their steps one further from zero.
    const std::int64_t integers[] = {0,  23,  24,   255,  256,    65535,     65536,    4294967295, 4294967296,
                                     -1, -24, -25, -256, -257, -65537, INT64_MIN, INT64_MAX};
    for (std::int64_t n : integers)
        values.push_back(n);
    values.push_back(UINT64_MAX);
    for (double d : {0.5, 0.1, -2.0, -0.0, 1e300, 5e-324, 3.4028234663852886e38}) values.push_back(d);
    for (const char* t : {"", "a", "é", "中", "😀", "a\u00e9\u4e2d😀"}) values.push_back(t);
    // Text lengths use the same steps as integers, so each pair crosses from one head size to the
    // next.
    for (std::size_t length : {23u, 24u, 255u, 256u, 65535u, 65536u}) values.push_back(std::string(length, 'x'));
    values.push_back(true);
    values.push_back(false);
    values.push_back(nullptr);
    values.push_back(sys::Json::object());
    values.push_back(sys::Json::array());
    // An empty key and a key starting with a dollar sign are both legal in plain data and must
    // come back unchanged.
    values.push_back(sys::Json{{"", sys::Json::array({sys::Json::object()})}, {"$x", sys::Json::object()}});

    auto show = std::make_shared<ShowEntity>();
    show->loadFromDic(sys::Json{{"tags", values}, {"info", sys::Json::object()}, {"list", sys::Json::array()}});
    auto back = restored(show);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tags(), values);
    EXPECT_EQ(back->info(), sys::Json::object());

    // The tree writer packs floats into half and single precision where they fit.
    sys::Archive::Tree tree = show->encodeWithCoder();
    // Added to the tree directly, after the comparison with values is done. The 1.5 behind it is a
    // probe: if the reader misjudged the packed width of infinity, the last element would not come
    // back as 1.5.
    tree["tags"].push_back(std::numeric_limits<double>::infinity());
    tree["tags"].push_back(1.5);
    auto bytes = sys::Archive::write(tree);
    ASSERT_TRUE(bytes);
    // Accepts any class name, since this part is about the values and not about which records are
    // known.
    auto read = sys::Archive::read(*bytes, [](std::string_view) { return true; });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at("tags").size(), values.size() + 2);
    EXPECT_EQ(read->at("tags").back(), 1.5);

    // At the depth bound: a list root, its record and 30 nested lists make 32 levels.
    sys::Json deep = sys::Json::array();
    // The loop adds 29 lists around the first, which makes 30.
    for (int i = 1; i < 30; ++i) deep = sys::Json::array({deep});
    auto deepShow = std::make_shared<ShowEntity>();
    deepShow->loadFromDic(sys::Json{{"tags", deep}});
    auto deepBytes = EntityBase::archive(orv::RecordList{deepShow});
    ASSERT_TRUE(deepBytes);
    auto deepRoot = EntityBase::unarchive(*deepBytes);
    ASSERT_TRUE(deepRoot && std::holds_alternative<orv::RecordList>(*deepRoot));
    auto deepBack = std::dynamic_pointer_cast<ShowEntity>(std::get<orv::RecordList>(*deepRoot).at(0));
    EXPECT_EQ(deepBack->tags(), deep);
    // One more list brings the total to 33 levels, so the same record is now refused by the
    // writer.
    deepShow->loadFromDic(sys::Json{{"tags", sys::Json::array({deep})}});
    EXPECT_FALSE(EntityBase::archive(orv::RecordList{deepShow}));
}

}  // namespace
