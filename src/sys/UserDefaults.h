#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sys/Json.h"

namespace sys {

// Small typed values kept across runs in one JSON file. Changes live in memory until
// synchronize() writes the whole file atomically (synced to disk: these are the user's own data).
// A getter gives none when the key is missing or holds another type. Safe from any thread.
class UserDefaults {
public:
    // The program's defaults: "defaults.json" in the preferences folder of sys::Paths.
    static UserDefaults& standardUserDefaults();
    explicit UserDefaults(std::string path);
    ~UserDefaults();   // writes what synchronize() has not

    std::optional<std::string> string(const std::string& key) const;
    std::optional<int64_t> integer(const std::string& key) const;
    std::optional<double> doubleValue(const std::string& key) const;   // integers read as doubles too
    std::optional<bool> boolValue(const std::string& key) const;
    // A list of texts; none when any element is not a text.
    std::optional<std::vector<std::string>> stringArray(const std::string& key) const;
    std::optional<Json> object(const std::string& key) const;          // any JSON value

    void setString(const std::string& key, std::string value);
    void setInteger(const std::string& key, int64_t value);
    void setDouble(const std::string& key, double value);
    void setBool(const std::string& key, bool value);
    void setStringArray(const std::string& key, std::vector<std::string> value);
    void setObject(const std::string& key, Json value);
    void remove(const std::string& key);

    // Writes pending changes; true when the file is up to date. A file that could not be read as
    // defaults is left alone until a value is set, so nothing in it is lost to a mere read.
    bool synchronize();
    const std::string& path() const { return path_; }

private:
    void loadLocked() const;
    const Json* findLocked(const std::string& key) const;
    void setLocked(const std::string& key, Json value);

    std::string path_;
    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable Json values_ = Json::object();
    bool dirty_ = false;
};

}  // namespace sys
