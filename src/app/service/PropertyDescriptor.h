#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "sys/Json.h"

namespace orv {

class EntityBase;
class RecordClass;

using RecordPtr = std::shared_ptr<EntityBase>;
using RecordList = std::vector<RecordPtr>;

// The kinds a record property may be declared with. Integer and Flag are scalars: never filled
// from JSON, archived as numbers.
enum class PropertyKind { Text, Number, List, Dictionary, Record, Integer, Flag };

// What a setter is handed and a getter gives back:
// - none (std::monostate): the property is unset, or an archive had no value for it;
// - std::string: a text;
// - sys::Json: a number (integer, unsigned or double, as the JSON had it), or a plain list or
//   dictionary, or for a list/dictionary property whatever plain value the answer carried;
// - RecordPtr: a nested record;
// - RecordList: a list of records (built by a list setter, or restored from an archive).
using PropertyValue = std::variant<std::monostate, std::string, sys::Json, RecordPtr, RecordList>;

// One declared property of a record class. A property without a setter, or a read-only one, is
// never filled from JSON; the archive restores every property that has a setter.
struct PropertyDescriptor {
    std::string name;
    PropertyKind kind = PropertyKind::Text;
    bool readOnly = false;
    std::function<PropertyValue(const EntityBase&)> get;
    std::function<void(EntityBase&, PropertyValue&&)> set;   // may move from the value
    // For a Record property: the class of the nested record (resolved late, so two record
    // classes may name each other).
    std::function<const RecordClass&()> recordClass;
};

}  // namespace orv
