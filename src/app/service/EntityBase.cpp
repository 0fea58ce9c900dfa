#include "app/service/EntityBase.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace orv {

namespace {

constexpr std::string_view kExternFieldKey = "externFieldDict";

// Only spaces and tabs: line breaks inside a text are part of it.
std::string_view trimBlanks(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

const PropertyDescriptor* writable(const RecordClass& recordClass, std::string_view name) {
    const PropertyDescriptor* d = recordClass.property(name);
    return d && d->set && !d->readOnly ? d : nullptr;
}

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

PropertyValue decodeValue(const sys::Json& node) {
    if (node.is_null()) return std::monostate{};
    if (node.is_string()) return node.get<std::string>();
    if (sys::Archive::classOf(node)) {
        if (auto record = EntityBase::initWithCoder(node)) return record;
        return std::monostate{};
    }
    if (node.is_array() && !node.empty()) {
        bool allRecords = true;
        for (const auto& element : node) allRecords = allRecords && sys::Archive::classOf(element).has_value();
        if (allRecords) {
            RecordList list;
            list.reserve(node.size());
            for (const auto& element : node)
                if (auto record = EntityBase::initWithCoder(element)) list.push_back(std::move(record));
            return list;
        }
    }
    return sys::Archive::unplain(node);
}

}  // namespace

EntityBase::EntityBase(const RecordClass& recordClass)
    : class_(&recordClass), externFieldDict_(sys::Json::object()) {
    if (recordClass.keyMap()) addToBaseWithMapping(recordClass.keyMap(), recordClass.name());
}

void EntityBase::forgetMappings() {
    subClassDict_.clear();
    jsonKeyToClass_.clear();
    externFieldDict_.reset();
}

void EntityBase::addToBaseWithMapping(std::shared_ptr<const KeyMap> keyMap, const std::string& className) {
    subClassDict_[className] = std::move(keyMap);
}

void EntityBase::addMappingWithClassName(const std::string& className, const std::string& jsonKey) {
    jsonKeyToClass_.try_emplace(jsonKey, className);
}

std::optional<std::string_view> EntityBase::getParmeFromDic(std::string_view jsonKey) const {
    for (const auto& [className, keyMap] : subClassDict_) {
        if (!keyMap) continue;
        // KeyMap lookup wants a std::string; the common case has one map, so one conversion.
        if (auto it = keyMap->find(std::string(jsonKey)); it != keyMap->end()) return std::string_view(it->second);
    }
    return std::nullopt;
}

std::optional<std::string_view> EntityBase::getClassNameFromDic(std::string_view jsonKey) const {
    auto it = jsonKeyToClass_.find(jsonKey);
    if (it == jsonKeyToClass_.end()) return std::nullopt;
    return std::string_view(it->second);
}

EntityBase& EntityBase::loadFromDic(const sys::Json& value) {
    const sys::Json* object = &value;
    if (value.is_array()) {
        if (value.empty()) return *this;
        object = &value.front();
    }
    if (!object->is_object()) return *this;

    for (const auto& [key, item] : object->get_ref<const sys::Json::object_t&>()) {
        if (item.is_null()) continue;
        if (item.is_object()) {
            if (auto className = getClassNameFromDic(key)) {
                const RecordClass* nestedClass = RecordClass::named(*className);
                auto name = getParmeFromDic(key);
                if (!nestedClass || !name) continue;
                const PropertyDescriptor* d = writable(*class_, *name);
                if (!d) continue;
                RecordPtr nested = nestedClass->make();
                nested->loadFromDic(item);
                d->set(*this, nested);
                continue;
            }
        }
        setField(item, key);
    }
    return *this;
}

void EntityBase::setField(const sys::Json& value, std::string_view jsonKey) {
    if (!value.is_string() && !value.is_number() && !value.is_array() && !value.is_object()) return;
    auto name = getParmeFromDic(jsonKey);
    if (!name) return;
    const PropertyDescriptor* d = writable(*class_, *name);
    if (!d) return;

    std::string_view text;
    if (value.is_string()) text = trimBlanks(value.get_ref<const std::string&>());

    switch (d->kind) {
    case PropertyKind::Number:
        if (value.is_string()) d->set(*this, sys::Json(leadingInteger(text)));
        else if (value.is_number()) d->set(*this, value);
        return;
    case PropertyKind::Text:
        if (value.is_string()) d->set(*this, std::string(text));
        else if (value.is_number()) d->set(*this, decimalText(value));
        return;
    case PropertyKind::List:
    case PropertyKind::Dictionary:
        // Handed over as it came: the setter decides what it keeps.
        if (value.is_string()) d->set(*this, sys::Json(std::string(text)));
        else d->set(*this, value);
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

RecordPtr EntityBase::initWithCoder(const sys::Json& node) {
    auto className = sys::Archive::classOf(node);
    const RecordClass* recordClass = className ? RecordClass::named(*className) : nullptr;
    if (!recordClass) return nullptr;
    RecordPtr record = recordClass->make();
    // Restored records are never filled from JSON again: drop what init registered.
    record->forgetMappings();
    for (const auto& d : recordClass->properties()) {
        if (!d.set) continue;
        auto it = node.find(d.name);
        d.set(*record, it == node.end() ? PropertyValue(std::monostate{}) : decodeValue(*it));
    }
    if (auto it = node.find(kExternFieldKey); it != node.end() && it->is_object())
        record->externFieldDict_ = sys::Archive::unplain(*it);
    return record;
}

std::optional<std::string> EntityBase::archive(const ArchiveRoot& root) {
    if (auto* record = std::get_if<RecordPtr>(&root)) {
        if (!*record) return std::nullopt;
        return sys::Archive::write((*record)->encodeWithCoder());
    }
    sys::Archive::Tree list = sys::Archive::Tree::array();
    for (const auto& element : std::get<RecordList>(root)) {
        if (!element) return std::nullopt;
        list.push_back(element->encodeWithCoder());
    }
    return sys::Archive::write(list);
}

std::optional<EntityBase::ArchiveRoot> EntityBase::unarchive(std::string_view bytes) {
    auto tree = sys::Archive::read(bytes, [](std::string_view name) { return RecordClass::named(name) != nullptr; });
    if (!tree) return std::nullopt;
    if (tree->is_array()) {
        RecordList list;
        list.reserve(tree->size());
        for (const auto& element : *tree) {
            auto record = initWithCoder(element);
            if (!record) return std::nullopt;
            list.push_back(std::move(record));
        }
        return list;
    }
    if (auto record = initWithCoder(*tree)) return ArchiveRoot(std::move(record));
    return std::nullopt;
}

int EntityBase::leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhite(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (magnitude < limit) magnitude = magnitude * 10 + (text[i] - '0');
    if (negative) return magnitude >= limit ? std::numeric_limits<std::int32_t>::min() : static_cast<int>(-magnitude);
    return magnitude >= limit ? std::numeric_limits<std::int32_t>::max() : static_cast<int>(magnitude);
}

std::string EntityBase::decimalText(const sys::Json& number) {
    if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
    if (number.is_number_integer()) return std::to_string(number.get<std::int64_t>());
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number.get<double>());
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace orv
