#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// The sign-in file: an XML property list holding one dictionary. Text values are read as text;
// values of other kinds are kept as they stand, so a rewrite loses nothing it does not change.
class LoginInfoFile {
public:
    struct Entry {
        std::string key;
        std::optional<std::string> text;   // a <string> value
        std::string rawValue;              // the value element as written (any kind)
    };
    using Dictionary = std::vector<Entry>;

    // None for a missing file or one that is not a property list dictionary.
    static std::optional<Dictionary> read(const std::string& path);
    static std::string serialize(const Dictionary& dictionary);
    static std::optional<Dictionary> parse(const std::string& xml);
    static bool write(const std::string& path, const Dictionary& dictionary);

    static std::optional<std::string> textFor(const Dictionary& dictionary, const std::string& key);
    static void setText(Dictionary& dictionary, const std::string& key, const std::string& value);
};

}  // namespace orv
