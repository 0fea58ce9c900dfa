#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sys {

// The program's settings: the command line first, then $XDG_CONFIG_HOME/orvaline/settings.json
// (an object of the same keys without the dashes), then the defaults. Every layer reads them here.
class Settings {
public:
    static Settings& shared();

    // Returns an error text for an unknown option, a missing value or an unreadable settings file.
    std::optional<std::string> parse(int argc, const char* const* argv);
    static std::string usage();

    std::string get(const std::string& key) const;   // the value, or the key's default
    bool flag(const std::string& key) const;         // "1", "true", "yes" or a bare flag
    bool isSet(const std::string& key) const;        // given on the command line or in the file
    void set(const std::string& key, std::string value);
    void reset();                                    // back to the defaults (tests)

    std::string restHost() const { return get("rest-host"); }
    std::string listHost() const { return get("list-host"); }
    std::string statHost() const { return get("stat-host"); }
    std::string pushHost() const { return get("push-host"); }
    std::string dataDir() const { return get("data-dir"); }
    std::string network() const { return get("network"); }
    std::string screen() const { return get("screen"); }
    std::string storeId() const { return get("store-id"); }
    std::string systemVersion() const { return get("system-version"); }

    struct Option {
        std::string key;
        std::string defaultValue;
        bool isFlag;
        std::string help;
    };
    static const std::vector<Option>& options();

private:
    static const Option* find(const std::string& key);
    std::map<std::string, std::string> values_;
};

}  // namespace sys
