/*
 * Fills records from JSON and converts them to and from their archive form, driven by the property
 * descriptors of a RecordClass instead of code in each record. JSON passes through load() to
 * store(), which translates the JSON key to a property name, looks up the descriptor and converts
 * by its kind; objects under a key with a mapped class become nested records first. Archiving
 * walks the same descriptors but uses property names, so JSON keys play no part there. Mappings
 * must be registered before loading, and restored records have dropped theirs.
 */
#include "app/service/EntityBase.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace orv {

namespace {

// Shares the archive node with the properties, so a property of this name would be overwritten in
// the tree form.
constexpr std::string_view kExternFieldKey = "externFieldDict";

// Only spaces and tabs: line breaks inside a text are part of it.
std::string_view trimBlanks(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Null for an unknown property, one without a setter or one marked read-only, so JSON for it is
// silently ignored. restore() checks only the setter, so a read-only property that has one still
// comes back from an archive.
const PropertyDescriptor* writable(const RecordClass& recordClass, std::string_view name) {
    const PropertyDescriptor* d = recordClass.property(name);
    return d && d->set && !d->readOnly ? d : nullptr;
}

// Tree counterpart of writeValue(); change both together. An unset value, a JSON null or a null
// record writes no key, while an empty list does write an empty array.
void encodeValue(sys::Archive::Tree& node, const std::string& key, const PropertyValue& value) {
    if (auto* s = std::get_if<std::string>(&value)) {
        node[key] = *s;
    } else if (auto* j = std::get_if<sys::Json>(&value)) {
        if (!j->is_null()) node[key] = sys::Archive::plain(*j);
    } else if (auto* r = std::get_if<RecordPtr>(&value)) {
        if (*r) node[key] = (*r)->encodeWithCoder();
    } else if (auto* list = std::get_if<RecordList>(&value)) {
        auto& out = node[key] = sys::Archive::Tree::array();
        for (const auto& element : *list)
            if (element) out.push_back(element->encodeWithCoder());
    }
}

void writeValue(sys::Archive::Writer& writer, const std::string& key, const PropertyValue& value) {
    if (auto* s = std::get_if<std::string>(&value)) {
        writer.key(key);
        writer.text(*s);
    } else if (auto* j = std::get_if<sys::Json>(&value)) {
        if (j->is_null()) return;
        writer.key(key);
        writer.plain(*j);
    } else if (auto* r = std::get_if<RecordPtr>(&value)) {
        if (!*r) return;
        writer.key(key);
        (*r)->encodeWithCoder(writer);
    } else if (auto* list = std::get_if<RecordList>(&value)) {
        writer.key(key);
        // The writer wants the element count before the elements, and nulls are skipped, so [a,
        // null, b] must announce 2.
        std::size_t count = 0;
        for (const auto& element : *list) count += element ? 1 : 0;
        writer.beginList(count);
        for (const auto& element : *list)
            if (element) element->encodeWithCoder(writer);
        writer.endList();
    }
}

}  // namespace

// Only a pointer to the class is kept, so the RecordClass must outlive the record.
EntityBase::EntityBase(const RecordClass& recordClass)
    : class_(&recordClass), externFieldDict_(sys::Json::object()) {
    if (recordClass.keyMap()) addToBaseWithMapping(recordClass.keyMap(), recordClass.name());
}

// The extern fields become none rather than an empty object, so a restored record writes that key
// again only if its archive had it.
void EntityBase::forgetMappings() {
    subClassDict_.clear();
    jsonKeyToClass_.clear();
    externFieldDict_.reset();
}

// Registering a class name again replaces its key map.
void EntityBase::addToBaseWithMapping(std::shared_ptr<const KeyMap> keyMap, const std::string& className) {
    subClassDict_[className] = std::move(keyMap);
}

void EntityBase::addMappingWithClassName(const std::string& className, const std::string& jsonKey) {
    // The first class registered for a JSON key stays; later ones are ignored, unlike in
    // addToBaseWithMapping().
    jsonKeyToClass_.try_emplace(jsonKey, className);
}

std::optional<std::string_view> EntityBase::getParmeFromDic(std::string_view jsonKey) const {
    // With several maps holding the key, the first one in iteration order wins. The returned view
    // points into that map and is valid only as long as the map lives.
    for (const auto& [className, keyMap] : subClassDict_) {
        if (!keyMap) continue;
        if (auto it = keyMap->find(jsonKey); it != keyMap->end()) return std::string_view(it->second);
    }
    return std::nullopt;
}

std::optional<std::string_view> EntityBase::getClassNameFromDic(std::string_view jsonKey) const {
    auto it = jsonKeyToClass_.find(jsonKey);
    if (it == jsonKeyToClass_.end()) return std::nullopt;
    return std::string_view(it->second);
}

EntityBase& EntityBase::loadFromDic(const sys::Json& value) {
    load(value);
    return *this;
}

EntityBase& EntityBase::loadFromDic(sys::Json&& value) {
    load(value);
    return *this;
}

void EntityBase::setField(const sys::Json& value, std::string_view jsonKey) { store(value, jsonKey); }

void EntityBase::setField(sys::Json&& value, std::string_view jsonKey) { store(value, jsonKey); }

// Json is const sys::Json (values are copied) or sys::Json (values are moved out).
template <class Json>
void EntityBase::load(Json& value) {
    Json* object = &value;
    // An array stands for its first element: [{"id":"1"},{"id":"2"}] loads only "1". An empty
    // array or a non-object changes nothing.
    if (value.is_array()) {
        if (value.empty()) return;
        object = &value.front();
    }
    if (!object->is_object()) return;

    for (auto& [key, item] : object->template get_ref<std::conditional_t<std::is_const_v<Json>, const sys::Json::object_t&, sys::Json::object_t&>>()) {
        // A null leaves the property at its present value instead of clearing it.
        if (item.is_null()) continue;
        if (item.is_object()) {
            if (auto className = getClassNameFromDic(key)) {
                const RecordClass* nestedClass = RecordClass::named(*className);
                auto name = getParmeFromDic(key);
                // Once a class is mapped to the key, a missing class, name or setter skips the
                // item; it is not stored as raw JSON instead.
                if (!nestedClass || !name) continue;
                const PropertyDescriptor* d = writable(*class_, *name);
                if (!d) continue;
                RecordPtr nested = nestedClass->make();
                // Filled before it is handed over, so the setter sees a complete record.
                nested->load(item);
                d->set(*this, std::move(nested));
                continue;
            }
        }
        store(item, key);
    }
}

template <class Json>
void EntityBase::store(Json& value, std::string_view jsonKey) {
    constexpr bool movable = !std::is_const_v<Json>;
    // Booleans stop here together with null, so a JSON true or false is not stored even under a
    // mapped key.
    if (!value.is_string() && !value.is_number() && !value.is_array() && !value.is_object()) return;
    auto name = getParmeFromDic(jsonKey);
    if (!name) return;
    const PropertyDescriptor* d = writable(*class_, *name);
    if (!d) return;

    auto trimmedText = [&value] {
        if constexpr (movable) {
            // Trims inside the moved string to spare a copy, tail first: " a b " becomes " a b",
            // then "a b". For a text of blanks alone the first erase empties it, and min() keeps
            // the second within range.
            std::string text = std::move(value.template get_ref<std::string&>());
            auto last = text.find_last_not_of(" \t");
            text.erase(last == std::string::npos ? 0 : last + 1);
            text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
            return text;
        } else {
            return std::string(trimBlanks(value.template get_ref<const std::string&>()));
        }
    };
    auto plainValue = [&value]() -> sys::Json {
        if constexpr (movable) return std::move(value);
        else return value;
    };

    switch (d->kind) {
    case PropertyKind::Number:
        // Text is cut to its leading integer, so "12.7" gives 12 and "abc" gives 0, while a real
        // JSON number keeps its fraction.
        if (value.is_string()) d->set(*this, sys::Json(leadingInteger(trimBlanks(value.template get_ref<const std::string&>()))));
        else if (value.is_number()) d->set(*this, plainValue());
        return;
    case PropertyKind::Text:
        if (value.is_string()) d->set(*this, trimmedText());
        else if (value.is_number()) d->set(*this, decimalText(value));
        return;
    case PropertyKind::List:
    case PropertyKind::Dictionary:
        // Handed over as it came: the setter decides what it keeps.
        if (value.is_string()) d->set(*this, sys::Json(trimmedText()));
        else d->set(*this, plainValue());
        return;
    case PropertyKind::Record:    // only through the class map
    case PropertyKind::Integer:   // scalars are never filled from JSON
    case PropertyKind::Flag:
        return;
    }
}

void EntityBase::getAllPropertyArray(std::vector<std::string>& list, const RecordClass& recordClass) {
    for (const auto& d : recordClass.properties()) list.push_back(d.name);
}

sys::Archive::Tree EntityBase::encodeWithCoder() const {
    sys::Archive::Tree node = sys::Archive::record(class_->name());
    for (const auto& d : class_->properties()) encodeValue(node, d.name, d.get(*this));
    if (externFieldDict_) node[std::string(kExternFieldKey)] = sys::Archive::plain(*externFieldDict_);
    return node;
}

RecordPtr EntityBase::initWithCoder(const sys::Json& node) { return restore(node); }

RecordPtr EntityBase::initWithCoder(sys::Json&& node) { return restore(node); }

// Json is const sys::Json (values are copied) or sys::Json (values are moved out).
template <class Json>
RecordPtr EntityBase::restore(Json& node) {
    constexpr bool movable = !std::is_const_v<Json>;
    // Turns one archived value into what a setter takes. With a mutable node the contents are
    // moved out, so the node must not be read afterwards.
    auto decode = [](Json& value) -> PropertyValue {
        if (value.is_null()) return std::monostate{};
        if (value.is_string()) {
            if constexpr (movable) return std::move(value.template get_ref<std::string&>());
            else return value.template get_ref<const std::string&>();
        }
        if (sys::Archive::classOf(value)) {
            if (auto record = restore(value)) return record;
            return std::monostate{};
        }
        // An array counts as a record list only if every element names a class; one plain element
        // makes all of it JSON. An empty array cannot tell, so it arrives as JSON and list setters
        // must accept that form.
        if (value.is_array() && !value.empty()) {
            bool allRecords = true;
            for (const auto& element : value) allRecords = allRecords && sys::Archive::classOf(element).has_value();
            if (allRecords) {
                RecordList list;
                list.reserve(value.size());
                for (auto& element : value)
                    if (auto record = restore(element)) list.push_back(std::move(record));
                return list;
            }
        }
        if constexpr (movable) return sys::Archive::unplain(std::move(value));
        else return sys::Archive::unplain(value);
    };

    auto className = sys::Archive::classOf(node);
    const RecordClass* recordClass = className ? RecordClass::named(*className) : nullptr;
    if (!recordClass) return nullptr;
    RecordPtr record = recordClass->make();
    // Restored records are never filled from JSON again: drop what init registered.
    record->forgetMappings();
    for (const auto& d : recordClass->properties()) {
        if (!d.set) continue;
        auto it = node.find(d.name);
        // A property absent from the archive is set to the empty value, which also overwrites any
        // default that make() gave it.
        d.set(*record, it == node.end() ? PropertyValue(std::monostate{}) : decode(*it));
    }
    if (auto it = node.find(kExternFieldKey); it != node.end() && it->is_object()) {
        if constexpr (movable) record->externFieldDict_ = sys::Archive::unplain(std::move(*it));
        else record->externFieldDict_ = sys::Archive::unplain(*it);
    }
    return record;
}

void EntityBase::encodeWithCoder(sys::Archive::Writer& writer) const {
    writer.beginRecord(class_->name());
    for (const auto& d : class_->properties()) writeValue(writer, d.name, d.get(*this));
    if (externFieldDict_) {
        writer.key(kExternFieldKey);
        writer.plain(*externFieldDict_);
    }
    writer.endRecord();
}

// Archives a single record or a list of them; a null record gives nullopt rather than an empty
// archive.
std::optional<std::string> EntityBase::archive(const ArchiveRoot& root) {
    sys::Archive::Writer writer;
    if (auto* record = std::get_if<RecordPtr>(&root)) {
        if (!*record) return std::nullopt;
        (*record)->encodeWithCoder(writer);
        return writer.finish();
    }
    const auto& list = std::get<RecordList>(root);
    writer.beginList(list.size());
    for (const auto& element : list) {
        // A null in a root list fails the whole archive, whereas property lists skip nulls. That
        // is why list.size() can be announced unadjusted above.
        if (!element) return std::nullopt;
        element->encodeWithCoder(writer);
    }
    writer.endList();
    return writer.finish();
}

std::optional<EntityBase::ArchiveRoot> EntityBase::unarchive(std::string_view bytes) {
    // The reader is told which class names are registered, so a class must be declared before its
    // archive is read.
    auto tree = sys::Archive::read(bytes, [](std::string_view name) { return RecordClass::named(name) != nullptr; });
    if (!tree) return std::nullopt;
    if (tree->is_array()) {
        RecordList list;
        list.reserve(tree->size());
        for (auto& element : *tree) {
            auto record = initWithCoder(std::move(element));
            // One element that cannot be restored rejects the whole list, so callers get all
            // records or nullopt.
            if (!record) return std::nullopt;
            list.push_back(std::move(record));
        }
        return list;
    }
    if (auto record = initWithCoder(std::move(*tree))) return ArchiveRoot(std::move(record));
    return std::nullopt;
}

// Reads optional white space, a sign and digits, and stops at the first other character; without
// digits the result is 0. Values beyond 32 bits are clamped instead of wrapping.
int EntityBase::leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhite(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // This is 2147483648, the magnitude of the smallest int32. Digits stop adding up once it is
    // reached, so the sum peaks at 2147483647 * 10 + 9 and cannot overflow 64 bits. "2147483648"
    // gives the maximum, "-2147483648" the exact minimum.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (magnitude < limit) magnitude = magnitude * 10 + (text[i] - '0');
    if (negative) return magnitude >= limit ? std::numeric_limits<std::int32_t>::min() : static_cast<int>(-magnitude);
    return magnitude >= limit ? std::numeric_limits<std::int32_t>::max() : static_cast<int>(magnitude);
}

std::string EntityBase::decimalText(const sys::Json& number) {
    // Unsigned must be tested first: is_number_integer() is true for unsigned numbers too, and one
    // above the int64 range would turn negative there.
    if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
    if (number.is_number_integer()) return std::to_string(number.get<std::int64_t>());
    char buffer[64];
    // Without a format to_chars writes the shortest text that reads back as the same double,
    // independent of locale: 2.5 gives "2.5" and 3.0 gives "3".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number.get<double>());
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace orv
