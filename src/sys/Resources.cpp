#include "sys/Resources.h"

#include "sys/Files.h"
#include "sys/Settings.h"

#ifndef ORV_RESOURCE_DIR
#define ORV_RESOURCE_DIR "resources"
#endif

namespace sys {

std::string Resources::folder() {
    std::string folder = Settings::shared().get("resources");
    return folder.empty() ? std::string(ORV_RESOURCE_DIR) : folder;
}

std::optional<std::string> Resources::path(const std::string& name) {
    // Names come from our own code, but a subfolder ("images/x.png") is fine while ".." and
    // absolute names are not: a resource always comes from the resource folder.
    if (name.empty() || name.front() == '/') return std::nullopt;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        start = end + 1;
    }
    return folder() + "/" + name;
}

std::optional<std::string> Resources::read(const std::string& name) {
    auto p = path(name);
    if (!p) return std::nullopt;
    return Files::read(*p);
}

bool Resources::exists(const std::string& name) {
    auto p = path(name);
    return p && Files::exists(*p);
}

}  // namespace sys
