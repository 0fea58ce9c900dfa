#pragma once
#include <string>

namespace orv {

// One stream address of a play-URL document, with the size the list form gives (0 otherwise).
class TivoraMediaUrl {
public:
    std::string url;
    float size = 0;
    std::string description() const;
};

}  // namespace orv
