#pragma once
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/service/PropertyDescriptor.h"

namespace orv {

// What a record class declares once: its name, its properties in declaration order (also the
// archive order) and its key map (JSON key -> property name). Declared classes are kept in a
// process-wide registry, so that a record can be made by its class name: a class map entry, the
// record class of an answer, a record read back from an archive.
//
// Declaring a record class (tests/unit/records/ShowEntity.cpp has one of every property kind):
//
//   class ChannelEntity : public EntityBase {
//   public:
//       ChannelEntity() : EntityBase(declaredClass()) {}   // builds the class once, then init
//       static const RecordClass& declaredClass();
//       const std::optional<std::string>& ch_id() const { return ch_id_; }
//   private:
//       std::optional<std::string> ch_id_;
//   };
//
//   const RecordClass& ChannelEntity::declaredClass() {
//       static const RecordClass& declared = RecordClass::declare<ChannelEntity>("ChannelEntity",
//           [](RecordClass::Builder<ChannelEntity>& c) {
//               c.text("ch_id", &ChannelEntity::ch_id_);
//               c.key("id", "ch_id");
//           });
//       return declared;
//   }
//
// The function-local static is the class's lock: the declaration (and so the key map) is built
// exactly once, even when the first records are made on two threads at the same time.
// A record class must be default-constructible; its constructor is the record's init (preset
// externFieldDict keys, add class map entries with addMapping<R>(key), set its own defaults).
// Lets the maps below be searched with a std::string_view without making a std::string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

class RecordClass {
public:
    using KeyMap = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;
    using Factory = std::function<RecordPtr()>;
    template <class T> class Builder;

    // Builds the declaration of T once and files it in the registry under its name.
    template <class T, class Describe>
    static const RecordClass& declare(std::string name, Describe describe);
    // Makes sure T is registered (so archives and class maps can name it) and gives its name.
    template <class T>
    static const std::string& of() { return T::declaredClass().name(); }

    static const RecordClass* named(std::string_view name);   // none for a foreign name
    static RecordPtr create(std::string_view name);           // a new record (its init), or none

    const std::string& name() const { return name_; }
    const std::vector<PropertyDescriptor>& properties() const { return properties_; }
    const PropertyDescriptor* property(std::string_view name) const;
    // None when the class registers no key map.
    const std::shared_ptr<const KeyMap>& keyMap() const { return keyMap_; }
    RecordPtr make() const { return factory_(); }

private:
    RecordClass() = default;
    static const RecordClass& enroll(std::unique_ptr<RecordClass> declared);

    std::string name_;
    std::vector<PropertyDescriptor> properties_;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> byName_;
    std::shared_ptr<const KeyMap> keyMap_;
    Factory factory_;
};

// Declares the properties of record class T, each bound to a member of T. Declare them in the
// order they should be archived; read-only and key map entries follow the property they concern.
template <class T>
class RecordClass::Builder {
public:
    Builder& text(std::string name, std::optional<std::string> T::*member) {
        return add(std::move(name), PropertyKind::Text,
            [member](const T& r) -> PropertyValue {
                if (auto& v = r.*member) return *v;
                return std::monostate{};
            },
            [member](T& r, PropertyValue&& v) {
                if (auto* s = std::get_if<std::string>(&v)) r.*member = std::move(*s);
                else if (std::holds_alternative<std::monostate>(v)) r.*member = std::nullopt;
            });
    }
    // A number member holds an integer, unsigned or double sys::Json, or null while unset.
    Builder& number(std::string name, sys::Json T::*member) {
        return add(std::move(name), PropertyKind::Number,
            [member](const T& r) -> PropertyValue {
                if ((r.*member).is_null()) return std::monostate{};
                return r.*member;
            },
            [member](T& r, PropertyValue&& v) {
                if (auto* j = std::get_if<sys::Json>(&v); j && j->is_number()) r.*member = std::move(*j);
                else if (std::holds_alternative<std::monostate>(v)) r.*member = nullptr;
            });
    }
    // Plain JSON list or dictionary, kept as given.
    Builder& list(std::string name, sys::Json T::*member) { return plain(std::move(name), PropertyKind::List, member); }
    Builder& dictionary(std::string name, sys::Json T::*member) {
        return plain(std::move(name), PropertyKind::Dictionary, member);
    }
    template <class R>
    Builder& record(std::string name, std::shared_ptr<R> T::*member) {
        add(std::move(name), PropertyKind::Record,
            [member](const T& r) -> PropertyValue {
                if (r.*member) return RecordPtr(r.*member);
                return std::monostate{};
            },
            [member](T& r, PropertyValue&& v) {
                if (auto* p = std::get_if<RecordPtr>(&v)) {
                    if (auto typed = std::dynamic_pointer_cast<R>(*p)) r.*member = std::move(typed);
                } else if (std::holds_alternative<std::monostate>(v)) {
                    r.*member = nullptr;
                }
            });
        declared_->properties_.back().recordClass = []() -> const RecordClass& { return R::declaredClass(); };
        return *this;
    }
    // A list of records of class R; the plain setter keeps the records of a restored list.
    // A list built from JSON needs its own setter (property()).
    template <class R>
    Builder& records(std::string name, std::vector<std::shared_ptr<R>> T::*member) {
        return add(std::move(name), PropertyKind::List,
            [member](const T& r) -> PropertyValue { return RecordList((r.*member).begin(), (r.*member).end()); },
            [member](T& r, PropertyValue&& v) {
                if (auto* list = std::get_if<RecordList>(&v)) {
                    std::vector<std::shared_ptr<R>> kept;
                    for (const auto& p : *list)
                        if (auto typed = std::dynamic_pointer_cast<R>(p)) kept.push_back(std::move(typed));
                    r.*member = std::move(kept);
                } else if (std::holds_alternative<std::monostate>(v)) {
                    (r.*member).clear();
                } else if (auto* j = std::get_if<sys::Json>(&v); j && j->is_array() && j->empty()) {
                    (r.*member).clear();
                }
            });
    }
    template <class I>
        requires std::is_integral_v<I> && (!std::is_same_v<I, bool>)
    Builder& integer(std::string name, I T::*member) {
        return add(std::move(name), PropertyKind::Integer,
            [member](const T& r) -> PropertyValue { return sys::Json(r.*member); },
            [member](T& r, PropertyValue&& v) {
                auto* j = std::get_if<sys::Json>(&v);
                if (!j || !j->is_number()) return;
                if (j->is_number_float()) {
                    // An archive file may hold any double; one outside I cannot be stored.
                    double d = j->get<double>();
                    if (!(d > static_cast<double>(std::numeric_limits<I>::min()) - 1.0 &&
                          d < static_cast<double>(std::numeric_limits<I>::max()) + 1.0))
                        return;
                }
                r.*member = j->get<I>();
            });
    }
    Builder& flag(std::string name, bool T::*member) {
        return add(std::move(name), PropertyKind::Flag,
            [member](const T& r) -> PropertyValue { return sys::Json(r.*member ? 1 : 0); },
            [member](T& r, PropertyValue&& v) {
                if (auto* j = std::get_if<sys::Json>(&v); j && (j->is_number() || j->is_boolean()))
                    r.*member = j->is_boolean() ? j->get<bool>() : j->get<double>() != 0;
            });
    }
    // A property with its own accessors: get(const T&) -> PropertyValue, set(T&, PropertyValue)
    // (by value, reference or rvalue reference); either may be a member function. Pass nullptr as set for no setter.
    template <class Get, class Set>
    Builder& property(std::string name, PropertyKind kind, Get get, Set set) {
        std::function<void(T&, PropertyValue&&)> setter;
        if constexpr (!std::is_null_pointer_v<Set>)
            setter = [set](T& r, PropertyValue&& v) { std::invoke(set, r, std::move(v)); };
        return add(std::move(name), kind,
            [get](const T& r) -> PropertyValue { return std::invoke(get, r); }, std::move(setter));
    }

    // The property declared last is read-only: never filled from JSON.
    Builder& readOnly() {
        declared_->properties_.back().readOnly = true;
        return *this;
    }
    // Key map entries: JSON key -> property name (the same name when only one is given).
    Builder& key(std::string jsonKey, std::string propertyName) {
        keyMap_[std::move(jsonKey)] = std::move(propertyName);
        return *this;
    }
    Builder& key(const std::string& sameName) { return key(sameName, sameName); }
    Builder& keys(std::initializer_list<const char*> sameNames) {
        for (const char* n : sameNames) key(n);
        return *this;
    }

private:
    friend class RecordClass;
    explicit Builder(RecordClass* declared) : declared_(declared) {}

    Builder& plain(std::string name, PropertyKind kind, sys::Json T::*member) {
        return add(std::move(name), kind,
            [member](const T& r) -> PropertyValue {
                if ((r.*member).is_null()) return std::monostate{};
                return r.*member;
            },
            [member](T& r, PropertyValue&& v) {
                if (auto* j = std::get_if<sys::Json>(&v)) r.*member = std::move(*j);
                else if (auto* s = std::get_if<std::string>(&v)) r.*member = std::move(*s);
                else if (std::holds_alternative<std::monostate>(v)) r.*member = nullptr;
            });
    }
    Builder& add(std::string name, PropertyKind kind, std::function<PropertyValue(const T&)> get,
                 std::function<void(T&, PropertyValue&&)> set) {
        PropertyDescriptor d;
        d.name = std::move(name);
        d.kind = kind;
        d.get = [get = std::move(get)](const EntityBase& r) { return get(static_cast<const T&>(r)); };
        if (set) d.set = [set = std::move(set)](EntityBase& r, PropertyValue&& v) { set(static_cast<T&>(r), std::move(v)); };
        declared_->byName_.emplace(d.name, declared_->properties_.size());
        declared_->properties_.push_back(std::move(d));
        return *this;
    }

    RecordClass* declared_;
    KeyMap keyMap_;
};

template <class T, class Describe>
const RecordClass& RecordClass::declare(std::string name, Describe describe) {
    std::unique_ptr<RecordClass> declared(new RecordClass());
    declared->name_ = std::move(name);
    declared->factory_ = [] { return RecordPtr(std::make_shared<T>()); };
    Builder<T> builder(declared.get());
    describe(builder);
    if (!builder.keyMap_.empty()) declared->keyMap_ = std::make_shared<const KeyMap>(std::move(builder.keyMap_));
    return enroll(std::move(declared));
}

}  // namespace orv
