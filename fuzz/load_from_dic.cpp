// Arbitrary JSON into a record with a property of every kind; whatever it fills must survive
// the archive.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/service/EntityBase.h"

namespace {

using orv::EntityBase;
using orv::PropertyKind;
using orv::PropertyValue;
using orv::RecordClass;

// The small record that FuzzEntity holds once as "leaf" and many times in "leaves".
class LeafEntity : public EntityBase {
public:
    LeafEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass() {
        static const RecordClass& declared = RecordClass::declare<LeafEntity>("FuzzLeafEntity", [](RecordClass::Builder<LeafEntity>& c) {
            c.text("name", &LeafEntity::name).number("size", &LeafEntity::size);
            c.keys({"name", "size"});
        });
        return declared;
    }
    std::optional<std::string> name;
    sys::Json size;
};

class FuzzEntity : public EntityBase {
public:
    FuzzEntity() : EntityBase(declaredClass()) {
        (*externFieldDict())["page"] = "";
        // "self" maps back to FuzzEntity, so a payload can nest records of this class inside each
        // other.
        addMapping<LeafEntity>("leaf");
        addMapping<FuzzEntity>("self");
    }
    static const RecordClass& declaredClass() {
        static const RecordClass& declared = RecordClass::declare<FuzzEntity>("FuzzEntity", [](RecordClass::Builder<FuzzEntity>& c) {
            c.text("title", &FuzzEntity::title).number("count", &FuzzEntity::count);
            c.text("code", &FuzzEntity::code).readOnly();
            c.list("tags", &FuzzEntity::tags).dictionary("info", &FuzzEntity::info);
            c.record("leaf", &FuzzEntity::leaf).record("self", &FuzzEntity::self);
            // Goes through a getter and setter instead of a member pointer, because setLeaves has
            // to turn raw JSON elements into LeafEntity records.
            c.property("leaves", PropertyKind::List, &FuzzEntity::leavesValue, &FuzzEntity::setLeaves);
            c.integer("rank", &FuzzEntity::rank).flag("live", &FuzzEntity::live);
            c.keys({"title", "count", "code", "tags", "info", "leaf", "self", "leaves", "rank", "live"});
            // One-letter keys stand beside the full names listed above, so "t" and "title" both
            // lead to the title.
            c.key("t", "title").key("c", "count").key("l", "leaves").key("i", "info").key("g", "tags");
        });
        return declared;
    }
    // Builds a new list of the same pointers: the list is a copy, the records in it are shared.
    PropertyValue leavesValue() const { return orv::RecordList(leaves.begin(), leaves.end()); }
    // Takes either a finished RecordList, which it moves in whole, or a JSON array, from which it
    // loads one new leaf per element. The old leaves are cleared first, so a value of another kind
    // leaves the list empty. An element is added whatever its content: [{"name":"a"}, 5] gives two
    // leaves.
    void setLeaves(PropertyValue value) {
        leaves.clear();
        if (auto* restored = std::get_if<orv::RecordList>(&value)) {
            leaves = std::move(*restored);
        } else if (auto* json = std::get_if<sys::Json>(&value); json && json->is_array()) {
            for (auto& element : *json) {
                auto leaf = std::make_shared<LeafEntity>();
                leaf->loadFromDic(std::move(element));
                leaves.push_back(leaf);
            }
        }
    }

    std::optional<std::string> title, code;
    sys::Json count, tags, info;
    std::shared_ptr<LeafEntity> leaf;
    std::shared_ptr<FuzzEntity> self;
    orv::RecordList leaves;
    int rank = 0;
    bool live = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto json = sys::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) return 0;

    auto copied = std::make_shared<FuzzEntity>();
    // The copying load has to come first, since the second load moves the parsed payload away.
    copied->loadFromDic(*json);
    auto moved = std::make_shared<FuzzEntity>();
    moved->loadFromDic(std::move(*json));
    if (copied->title != moved->title || copied->count != moved->count || copied->tags != moved->tags ||
        copied->info != moved->info || copied->leaves.size() != moved->leaves.size())
        std::abort();   // copying and moving the payload must fill the same record

    // Archives the record filled by copying, which stays in use below as the reference for the
    // comparison.
    auto bytes = EntityBase::archive(EntityBase::ArchiveRoot(copied));
    if (!bytes) return 0;   // deeper than an archive may nest
    auto root = EntityBase::unarchive(*bytes);
    // Unlike a refusal by archive, this is a failure: bytes the archive has just written must be
    // readable.
    if (!root) std::abort();
    // A root that is no record makes std::get throw, which ends the run; a record of another class
    // gives null and is caught by the check below.
    auto back = std::dynamic_pointer_cast<FuzzEntity>(std::get<orv::RecordPtr>(*root));
    if (!back || back->title != copied->title || back->count != copied->count || back->tags != copied->tags ||
        back->info != copied->info || back->leaves.size() != copied->leaves.size() ||
        back->externFieldDict() != copied->externFieldDict())
        std::abort();
    return 0;
}
