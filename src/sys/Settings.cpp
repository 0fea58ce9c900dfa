/*
 * Keeps one table of known options and a map of the values given for them. parse() fills the map
 * from the command line and a JSON file, checking each key against the table, and get() falls back
 * to the table's default for a key the map lacks. Values are kept as text, so callers interpret
 * them, with flag() covering the yes-or-no case. The same table produces the help text, so a new
 * option needs just one new row.
 */
#include "sys/Settings.h"

#include <cstdlib>
#include <sstream>

#include "sys/Files.h"
#include "sys/Json.h"

namespace sys {

const std::vector<Settings::Option>& Settings::options() {
    static const std::vector<Option> table = {
        {"rest-host", "", false, "base URL of the REST back end (channels, programmes, comments, votes, sign-in)"},
        {"list-host", "", false, "base URL of the list JSON front end (filters, video lists)"},
        {"stat-host", "", false, "base URL of the statistics collector"},
        {"push-host", "", false, "base URL of the push registration server"},
        {"screen", "4", false, "screen: 4 (320 x 568 points) or 3.5 (320 x 480 points)"},
        {"network", "", false, "pin the network status: none, cellular or wifi"},
        {"data-dir", "", false, "folder for every file the program writes (default: the XDG folders)"},
        {"store-id", "100000000", false, "the store's id of the application (rating page)"},
        {"store-host", "store.invalid", false, "host of the store's rating page"},
        {"opener", "xdg-open", false, "program that opens web and store addresses outside the program"},
        {"system-version", "7.0", false, "the system version the program reports and lays out for"},
        {"headless", "", true, "run without a window"},
        {"tour", "", false, "play this tour file (headless)"},
        {"out", "", false, "folder for the tour's screenshots and log"},
        {"audio", "", false, "audio output of the player: default, or none"},
        {"device-token", "", false, "the remote-notification device token the application is given"},
        {"launch-notification", "", false, "launch as if from a remote notification with this JSON payload"},
        {"demo-port", "0", false, "port of the built-in demo service (0: a free one)"},
        {"resources", "", false, "folder of the program's resources (default: the build's own)"},
        {"settings", "", false, "read the settings from this file instead of the default one"},
        {"help", "", true, "print this help"},
    };
    return table;
}

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

// The pointer refers to the static table, so it stays valid for the rest of the run; null means
// the key is unknown.
const Settings::Option* Settings::find(const std::string& key) {
    for (const auto& o : options())
        if (o.key == key) return &o;
    return nullptr;
}

std::string Settings::usage() {
    std::ostringstream out;
    out << "usage: orvaline [options]\n";
    for (const auto& o : options()) {
        std::string left = "--" + o.key + (o.isFlag ? "" : " VALUE");
        // Pads the left column to 24 characters: "--rest-host VALUE" has 17 and gets 7 blanks,
        // while "--launch-notification VALUE" has 27 and still gets one, so the help never touches
        // it.
        out << "  " << left << std::string(left.size() < 24 ? 24 - left.size() : 1, ' ') << o.help;
        if (!o.defaultValue.empty()) out << " (default " << o.defaultValue << ")";
        out << "\n";
    }
    return out.str();
}

static std::string defaultSettingsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config) {
        base = config;
    } else if (const char* home = std::getenv("HOME")) {
        base = std::string(home) + "/.config";
    } else {
        // With neither variable set there is no default file; parse() takes the empty path as
        // nothing to read.
        return {};
    }
    return base + "/orvaline/settings.json";
}

std::optional<std::string> Settings::parse(int argc, const char* const* argv) {
    // Values gather here first and reach values_ only at the end, so a parse that returns an error
    // leaves the settings as they were.
    std::map<std::string, std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) return "unexpected argument: " + arg;
        std::string key = arg.substr(2), value;
        bool inlineValue = false;
        if (auto eq = key.find('='); eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
            inlineValue = true;
        }
        const Option* option = find(key);
        if (!option) return "unknown option: --" + key;
        if (option->isFlag) {
            // A bare flag is stored as "1", which flag() accepts; "--headless=no" stores "no",
            // which it reads as false. A flag never consumes the next argument.
            given[key] = inlineValue ? value : "1";
        } else if (inlineValue) {
            given[key] = value;
        } else {
            if (i + 1 >= argc) return "option --" + key + " needs a value";
            // Takes the next argument whatever it looks like, even one that starts with "--". When
            // an option is repeated, the last value stays.
            given[key] = argv[++i];
        }
    }
    // The file can be chosen only after the whole command line is read, since --settings may stand
    // anywhere in it.
    std::string file = given.count("settings") ? given["settings"] : defaultSettingsFile();
    if (!file.empty() && Files::exists(file)) {
        auto text = Files::read(file);
        auto json = text ? parseJson(*text) : std::nullopt;
        if (!json || !json->is_object()) return "settings file is not a JSON object: " + file;
        for (const auto& [key, value] : json->items()) {
            if (!find(key)) return "unknown key in " + file + ": " + key;
            if (given.count(key)) continue;   // the command line wins
            // Text is taken without its JSON quotes; other values keep their JSON form, so 3.5
            // becomes "3.5" and true becomes "true", which flag() accepts.
            given[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    for (auto& [key, value] : given) values_[key] = value;
    return std::nullopt;
}

std::string Settings::get(const std::string& key) const {
    // A stored empty text counts as a value and hides the default.
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    if (const Option* o = find(key)) return o->defaultValue;
    return {};
}

bool Settings::flag(const std::string& key) const {
    auto v = get(key);
    return v == "1" || v == "true" || v == "yes";
}

bool Settings::isSet(const std::string& key) const { return values_.count(key) > 0; }

void Settings::set(const std::string& key, std::string value) { values_[key] = std::move(value); }

void Settings::reset() { values_.clear(); }

}  // namespace sys
