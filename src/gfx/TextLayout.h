#pragma once
#include <limits>
#include <string>

#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/TextStyle.h"

namespace gfx {

// Text measurement. Lines are Font::lineHeight() apart, so a text of n lines is n x lineHeight
// high; widths are rounded up to whole points. A box shorter than one line still holds one line.
class TextLayout {
public:
    static constexpr double kUnlimited = std::numeric_limits<double>::infinity();

    // One line, never wrapped.
    static Size measureLine(const std::string& text, const Font& font);
    // Wrapped in constraint.width (<= 0 or infinite: no wrapping) and cut to the lines that fit
    // in constraint.height and numberOfLines (0 = no limit).
    static Size measure(const std::string& text, const Font& font, Size constraint,
                        LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0);
    static Size measure(const std::string& text, const TextStyle& style, Size constraint);
    // How many lines the text takes in a width, without any line limit.
    static int lineCount(const std::string& text, const Font& font, double width,
                         LineBreakMode mode = LineBreakMode::WordWrap);
};

}  // namespace gfx
