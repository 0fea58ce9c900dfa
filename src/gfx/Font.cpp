/*
 * Builds fonts with a usable family and size: an empty family becomes the system one, a size of
 * zero or less becomes 17.
 */
#include "gfx/Font.h"

namespace gfx {

Font::Font(std::string family, double size, FontWeight weight)
    : family_(family.empty() ? kSystemFamily : std::move(family)), size_(size > 0 ? size : 17), weight_(weight) {}

Font Font::named(const std::string& name, double size) {
    // Matches anywhere in the name, so "SemiBold" is bold too, but "BOLD" is not.
    bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
    return Font(name, size, bold ? FontWeight::Bold : FontWeight::Regular);
}

}  // namespace gfx
