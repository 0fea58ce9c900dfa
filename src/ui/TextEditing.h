#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// A range of a text in UTF-16 code units, as the text views' callers count: a character outside
// the basic plane (an emoji) is two units. Texts are stored as UTF-8.
struct TextRange {
    size_t location = 0;
    size_t length = 0;
    size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

namespace text {

size_t utf16Length(std::string_view utf8);
// The byte offset of a UTF-16 position, clamped to the text; a position inside a surrogate pair
// falls back to the start of its character.
size_t utf8Offset(std::string_view utf8, size_t utf16);
size_t utf16Offset(std::string_view utf8, size_t utf8Offset);
// The range cut to the text, both ends on character boundaries.
TextRange clamp(std::string_view utf8, TextRange range);
std::string substring(std::string_view utf8, TextRange range);
std::string replace(std::string_view utf8, TextRange range, std::string_view replacement);
// The last character before position (one or two units); empty at the start.
TextRange characterBefore(std::string_view utf8, size_t position);
// Malformed sequences dropped, so typed or pasted bytes can never corrupt the stored text.
std::string validUtf8(std::string_view bytes);

}  // namespace text
}  // namespace ui
