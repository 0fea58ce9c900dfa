/*
 * Converts between byte offsets in UTF-8 text and positions in UTF-16 units, and builds the
 * cutting, replacing and clamping of ranges on those conversions. The conversions trust the text
 * to be well formed, so bytes from outside go through validUtf8 before they are stored. No state
 * is kept between calls.
 */
#include "ui/TextEditing.h"

#include <algorithm>

namespace ui::text {

namespace {

// Length in bytes of the well-formed sequence starting at i, or 0.
size_t sequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    // The lead byte gives its low bits and each following byte six more: E2 82 AC grows from 0x2
    // to 0x82 to 0x20AC.
    unsigned cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    // Overlong forms, surrogates and values past the last plane are not text.
    static constexpr unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// UTF-16 units of the character whose first byte is c (the text is already valid).
size_t unitsOf(unsigned char c) { return c >= 0xF0 ? 2 : 1; }
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

size_t utf16Length(std::string_view s) {
    size_t units = 0;
    for (unsigned char c : s) {
        if (!isContinuation(c)) units += unitsOf(c);
    }
    return units;
}

size_t utf8Offset(std::string_view s, size_t utf16) {
    size_t units = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (isContinuation(c)) continue;
        // With "a", an emoji and "b", position 2 lies inside the emoji: 1 + 2 > 2, so its first
        // byte, 1, is returned.
        if (units + unitsOf(c) > utf16) return i;
        units += unitsOf(c);
    }
    return s.size();
}

size_t utf16Offset(std::string_view s, size_t offset) { return utf16Length(s.substr(0, std::min(offset, s.size()))); }

// Going to bytes and back rounds each end down to the start of a character. With an emoji at units
// 1 and 2, the range {1, 1} first ends at 1, then at 3, and comes out as {1, 2}.
TextRange clamp(std::string_view s, TextRange range) {
    size_t begin = utf16Offset(s, utf8Offset(s, range.location));
    // A plain sum could wrap: location 5 with length SIZE_MAX would end at 4. Such a range runs to
    // the end of the text instead.
    size_t endUnits = range.length > SIZE_MAX - range.location ? SIZE_MAX : range.end();
    size_t end = utf16Offset(s, utf8Offset(s, endUnits));
    // An end inside a pair takes the whole character rather than half of it.
    if (end < std::min(endUnits, utf16Length(s))) end = utf16Offset(s, utf8Offset(s, end + 2));
    return {begin, std::max(begin, end) - begin};
}

std::string substring(std::string_view s, TextRange range) {
    size_t a = utf8Offset(s, range.location), b = utf8Offset(s, range.end());
    return std::string(s.substr(a, std::max(a, b) - a));
}

std::string replace(std::string_view s, TextRange range, std::string_view replacement) {
    range = clamp(s, range);
    size_t a = utf8Offset(s, range.location), b = utf8Offset(s, range.end());
    std::string out;
    out.reserve(s.size() - (b - a) + replacement.size());
    out.append(s.substr(0, a)).append(replacement).append(s.substr(b));
    return out;
}

TextRange characterBefore(std::string_view s, size_t position) {
    size_t b = utf8Offset(s, position);
    if (b == 0) return {0, 0};
    // Steps back over continuation bytes to the lead byte, which tells whether the character is
    // one unit or two.
    size_t a = b - 1;
    while (a > 0 && isContinuation(static_cast<unsigned char>(s[a]))) --a;
    size_t units = unitsOf(static_cast<unsigned char>(s[a]));
    size_t end = utf16Offset(s, b);
    return {end - units, units};
}

std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = sequenceLength(s, i);
        if (n == 0) {
            // Only one byte is dropped before trying again, so a stray C3 in front of "b" goes and
            // the "b" stays.
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace ui::text
