// Arbitrary bytes into the archive reader, as a cache file could hold them: it must refuse or
// restore without harm, and what it restores must write and read back again. The answer records
// are registered, so the cache files of the seeds restore as they do in the program.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/service/AnswerRecords.h"
#include "app/service/EntityBase.h"
#include "app/service/FilterDataEntity.h"

namespace {

using orv::EntityBase;
using orv::RecordClass;

// A record whose child and children are of its own class, so the input can describe records nested
// in one another.
class NodeEntity : public EntityBase {
public:
    NodeEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass() {
        static const RecordClass& declared = RecordClass::declare<NodeEntity>("N", [](RecordClass::Builder<NodeEntity>& c) {
            c.text("t", &NodeEntity::text).number("n", &NodeEntity::number);
            c.list("l", &NodeEntity::list).dictionary("d", &NodeEntity::dictionary);
            c.record("r", &NodeEntity::child).records("s", &NodeEntity::children);
            c.integer("i", &NodeEntity::integer).flag("f", &NodeEntity::flag);
        });
        return declared;
    }
    std::optional<std::string> text;
    sys::Json number, list, dictionary;
    std::shared_ptr<NodeEntity> child;
    std::vector<std::shared_ptr<NodeEntity>> children;
    long long integer = 0;
    bool flag = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        NodeEntity::declaredClass();
        orv::FilterDataEntity::declaredClass();
        for (const auto& name : {orv::AnswerRecords::comments(), orv::AnswerRecords::votes(), orv::AnswerRecords::channels(),
                                 orv::AnswerRecords::programmes(), orv::AnswerRecords::update(),
                                 orv::AnswerRecords::videoListPage()})
            (void)name;
        return true;
    }();
    (void)registered;
    auto root = EntityBase::unarchive(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root) return 0;
    auto again = EntityBase::archive(*root);
    if (!again || !EntityBase::unarchive(*again)) std::abort();
    return 0;
}
