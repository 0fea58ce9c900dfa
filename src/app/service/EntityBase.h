#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/service/PropertyDescriptor.h"
#include "app/service/RecordClass.h"
#include "sys/Archive.h"
#include "sys/Json.h"

namespace orv {

// Base of every record filled from a JSON answer or kept in an archive file. A record class
// declares its properties and key map once (RecordClass.h shows how); loadFromDic() fills an
// instance from decoded JSON, converting each value to the declared kind of its property, and
// the archive functions write and restore every declared property plus externFieldDict.
//
// Values: texts are UTF-8 std::string; numbers stay the sys::Json number the answer carried
// (integer, unsigned or double). A number given to a text property becomes its decimal text:
// integers as written, doubles in the shortest text that reads back to the same double
// (12.5 -> "12.5", 45.0 -> "45", 1e21 -> "1e+21"). JSON true/false are not numbers and null is
// nothing: both are skipped.
class EntityBase {
public:
    using KeyMap = RecordClass::KeyMap;
    // What an archive holds at its root: one record or a list of records.
    using ArchiveRoot = std::variant<RecordPtr, RecordList>;

    virtual ~EntityBase() = default;
    EntityBase(const EntityBase&) = delete;
    EntityBase& operator=(const EntityBase&) = delete;

    const RecordClass& entityClass() const { return *class_; }
    const std::string& className() const { return class_->name(); }

    // The key maps registered by this record, by class name.
    const std::map<std::string, std::shared_ptr<const KeyMap>>& subClassDict() const { return subClassDict_; }
    // The class map: JSON keys whose object becomes a nested record of the named class.
    const std::map<std::string, std::string, std::less<>>& jsonKeyToClass() const { return jsonKeyToClass_; }
    // Request parameters wanted after decoding; none on a record restored from an archive.
    const std::optional<sys::Json>& externFieldDict() const { return externFieldDict_; }
    std::optional<sys::Json>& externFieldDict() { return externFieldDict_; }
    void setExternFieldDict(std::optional<sys::Json> fields) { externFieldDict_ = std::move(fields); }

    void addToBaseWithMapping(std::shared_ptr<const KeyMap> keyMap, const std::string& className);
    // The first class registered for a key wins. The class must be registered to be made.
    void addMappingWithClassName(const std::string& className, const std::string& jsonKey);
    template <class R>
    void addMapping(const std::string& jsonKey) { addMappingWithClassName(RecordClass::of<R>(), jsonKey); }

    std::optional<std::string_view> getParmeFromDic(std::string_view jsonKey) const;
    std::optional<std::string_view> getClassNameFromDic(std::string_view jsonKey) const;

    // Fills the record from an object, or from the first element of a non-empty list; anything
    // else leaves it unchanged.
    // Given the value to keep (an rvalue), the texts and lists move into the record instead of
    // being copied: the network road hands its decoded payload over this way.
    EntityBase& loadFromDic(const sys::Json& value);
    EntityBase& loadFromDic(sys::Json&& value);
    // Converts and stores one plain value under the property that the key map names for key.
    void setField(const sys::Json& value, std::string_view jsonKey);
    void setField(sys::Json&& value, std::string_view jsonKey);

    // Appends the declared property names of the class, in declaration order. Record classes
    // derive from EntityBase directly, so the chain below EntityBase is the class itself.
    static void getAllPropertyArray(std::vector<std::string>& list, const RecordClass& recordClass);

    // The record as an archive node, and a record made from one (none for a node that is not a
    // record of a registered class). A restored record has no key maps or class map, and
    // externFieldDict only when the archive held one.
    sys::Archive::Tree encodeWithCoder() const;
    void encodeWithCoder(sys::Archive::Writer& writer) const;
    static RecordPtr initWithCoder(const sys::Json& node);
    static RecordPtr initWithCoder(sys::Json&& node);   // moves the values out of the node

    // Whole archives (the bytes of a cache or history file); none when there is nothing to
    // write or the bytes are not an archive of registered records.
    static std::optional<std::string> archive(const ArchiveRoot& root);
    static std::optional<ArchiveRoot> unarchive(std::string_view bytes);

    // The leading integer of a text: optional white space and sign, then decimal digits up to
    // the first other character, saturated to the 32-bit signed range; 0 without digits.
    static int leadingInteger(std::string_view text);
    // The decimal text of a JSON number (see above).
    static std::string decimalText(const sys::Json& number);

protected:
    // init: the three fields empty, then this class's key map registered under its name.
    explicit EntityBase(const RecordClass& recordClass);

private:
    template <class Json>
    void load(Json& value);
    template <class Json>
    void store(Json& value, std::string_view jsonKey);
    template <class Json>
    static RecordPtr restore(Json& node);
    void forgetMappings();

    const RecordClass* class_;
    std::map<std::string, std::shared_ptr<const KeyMap>> subClassDict_;
    std::map<std::string, std::string, std::less<>> jsonKeyToClass_;
    std::optional<sys::Json> externFieldDict_;
};

}  // namespace orv
