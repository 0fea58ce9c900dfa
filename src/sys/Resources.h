#pragma once
#include <optional>
#include <string>

namespace sys {

// The program's read-only resources: images drawn at build time, texts and seed files. They live
// in the build's resource folder unless the "resources" setting names another.
class Resources {
public:
    static std::string folder();
    // The path of a resource by its file name (such as "agreement.txt"); none for a name that
    // would leave the folder.
    static std::optional<std::string> path(const std::string& name);
    static std::optional<std::string> read(const std::string& name);
    static bool exists(const std::string& name);
};

}  // namespace sys
