#include "app/service/RecordClass.h"

#include <mutex>

#include "app/service/EntityBase.h"

namespace orv {

namespace {

// Records are made on the HTTP callback thread and on the main thread alike.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<RecordClass>, std::less<>> classes;
};

Registry& registry() {
    static Registry* shared = new Registry();   // outlives every static record class reference
    return *shared;
}

}  // namespace

const RecordClass& RecordClass::enroll(std::unique_ptr<RecordClass> declared) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto [it, inserted] = r.classes.try_emplace(declared->name_, std::move(declared));
    return *it->second;   // a second declaration under a taken name keeps the first
}

const RecordClass* RecordClass::named(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(name);
    return it == r.classes.end() ? nullptr : it->second.get();
}

RecordPtr RecordClass::create(std::string_view name) {
    const RecordClass* declared = named(name);
    return declared ? declared->make() : nullptr;
}

const PropertyDescriptor* RecordClass::property(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &properties_[it->second];
}

}  // namespace orv
