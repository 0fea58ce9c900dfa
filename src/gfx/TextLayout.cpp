/*
 * Answers size questions by asking the calling thread's TextEngine for a layout and reading its
 * width and number of lines. Empty text returns early with zero, since Pango would report one line
 * for it.
 */
#include "gfx/TextLayout.h"

#include <cmath>

#include "gfx/TextEngine.h"

namespace gfx {

namespace {
double roundUp(double w) { return std::ceil(w - 1e-6); }
}  // namespace

Size TextLayout::measureLine(const std::string& text, const Font& font) {
    if (text.empty()) return {};
    auto laid = TextEngine::current().layout(text, font, kUnlimited, LineBreakMode::Clip, 1);
    return {roundUp(laid->width), font.lineHeight()};
}

Size TextLayout::measure(const std::string& text, const Font& font, Size constraint, LineBreakMode mode,
                         int numberOfLines) {
    if (text.empty()) return {};
    int limit = TextEngine::lineLimit(font, constraint.height, numberOfLines);
    auto laid = TextEngine::current().layout(text, font, constraint.width, mode, limit);
    double width = roundUp(laid->width);
    // Rounding up may pass the box: 99.4 in a width of 99.5 rounds to 100 and is brought back to
    // 99.5.
    if (std::isfinite(constraint.width) && constraint.width > 0) width = std::min(width, constraint.width);
    return {width, static_cast<double>(laid->lines.size()) * font.lineHeight()};
}

Size TextLayout::measure(const std::string& text, const TextStyle& style, Size constraint) {
    return measure(text, style.font, constraint, style.lineBreakMode, style.numberOfLines);
}

int TextLayout::lineCount(const std::string& text, const Font& font, double width, LineBreakMode mode) {
    if (text.empty()) return 0;
    // Clipping and truncating modes count as word wrap, so they also share its cached layout.
    if (mode != LineBreakMode::CharacterWrap) mode = LineBreakMode::WordWrap;
    return static_cast<int>(TextEngine::current().layout(text, font, width, mode, 0)->lines.size());
}

}  // namespace gfx
