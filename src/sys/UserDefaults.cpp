/*
 * Keeps typed preferences in one JSON object, backed by a file. The file is read on the first
 * access to a value, not at construction; changes stay in memory and set dirty_ until
 * synchronize() writes the whole object back. Public methods take mutex_ and the helpers ending in
 * Locked expect it held, so those helpers must not be called without it, nor a public method from
 * inside one.
 */
#include "sys/UserDefaults.h"

#include "sys/Files.h"
#include "sys/Paths.h"

namespace sys {

UserDefaults& UserDefaults::standardUserDefaults() {
    // The path is fixed at the first call; a later change of the preferences folder does not move
    // this store.
    static UserDefaults defaults(Paths::shared().preferences() + "/defaults.json");
    return defaults;
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {}

// Last chance to write pending changes; a failure here is not reported.
UserDefaults::~UserDefaults() { synchronize(); }

void UserDefaults::loadLocked() const {
    if (loaded_) return;
    // Set before reading, so a missing or malformed file is not tried again at every lookup;
    // values_ then stays as it was.
    loaded_ = true;
    auto text = Files::read(path_);
    if (!text) return;
    auto json = parseJson(*text);
    if (json && json->is_object()) values_ = std::move(*json);
}

// The pointer leads into values_, so it is good only while the lock is held and nothing is
// changed. The getters therefore return copies.
const Json* UserDefaults::findLocked(const std::string& key) const {
    loadLocked();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

void UserDefaults::setLocked(const std::string& key, Json value) {
    // Loading must come first: a load after the change would replace values_ and lose the new
    // value.
    loadLocked();
    values_[key] = std::move(value);
    dirty_ = true;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Json* v = findLocked(key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<int64_t> UserDefaults::integer(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Json* v = findLocked(key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    // JSON integers may be unsigned and exceed int64_t: 9223372036854775808 is one too many and
    // gives none rather than wrapping to a negative number.
    if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return v->get<int64_t>();
}

std::optional<double> UserDefaults::doubleValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Json* v = findLocked(key);
    // Integers pass too, so a stored 3 reads as 3.0, while integer() refuses a stored 3.0.
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<bool> UserDefaults::boolValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Json* v = findLocked(key);
    // No conversion from numbers: a stored 1 gives none, not true.
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<std::vector<std::string>> UserDefaults::stringArray(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Json* v = findLocked(key);
    if (!v || !v->is_array()) return std::nullopt;
    std::vector<std::string> list;
    for (const auto& e : *v) {
        // One element of another type rejects the whole list: ["a", 1] gives none, not ["a"]. An
        // empty array gives an empty list.
        if (!e.is_string()) return std::nullopt;
        list.push_back(e.get<std::string>());
    }
    return list;
}

// Returns a value of any JSON type, not just an object.
std::optional<Json> UserDefaults::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Json* v = findLocked(key);
    if (!v) return std::nullopt;
    return *v;
}

void UserDefaults::setString(const std::string& key, std::string value) {
    std::lock_guard lock(mutex_);
    setLocked(key, Json(std::move(value)));
}

void UserDefaults::setInteger(const std::string& key, int64_t value) {
    std::lock_guard lock(mutex_);
    setLocked(key, Json(value));
}

void UserDefaults::setDouble(const std::string& key, double value) {
    std::lock_guard lock(mutex_);
    setLocked(key, Json(value));
}

void UserDefaults::setBool(const std::string& key, bool value) {
    std::lock_guard lock(mutex_);
    setLocked(key, Json(value));
}

void UserDefaults::setStringArray(const std::string& key, std::vector<std::string> value) {
    std::lock_guard lock(mutex_);
    setLocked(key, Json(std::move(value)));
}

void UserDefaults::setObject(const std::string& key, Json value) {
    std::lock_guard lock(mutex_);
    setLocked(key, std::move(value));
}

void UserDefaults::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    loadLocked();
    // Removing an absent key leaves dirty_ alone, which avoids a needless write.
    if (values_.erase(key) > 0) dirty_ = true;
}

bool UserDefaults::synchronize() {
    // Held through the write, so no change can slip in between the dump and the clearing of dirty_
    // and be taken as saved.
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    std::string text;
    try {
        // Invalid UTF-8 in a text is written replaced rather than failing the whole file.
        text = values_.dump(2, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return false;
    }
    // On failure dirty_ stays set, so the next call tries again.
    if (!Files::writeAtomically(path_, text, Files::Durability::UserData)) return false;
    dirty_ = false;
    return true;
}

}  // namespace sys
