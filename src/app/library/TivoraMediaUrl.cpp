/*
 * Formats an address and its size as one line of text, 1.5 reading as size[1.500000].
 */
#include "app/library/TivoraMediaUrl.h"

#include <cstdio>

namespace orv {

std::string TivoraMediaUrl::description() const {
    char size_text[64];
    std::snprintf(size_text, sizeof size_text, "%f", double(size));
    return "TivoraMediaUrl: url[" + url + "] size[" + size_text + "]";
}

}  // namespace orv
