#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// Escapes every byte of text that keep(byte) refuses as "%" and two upper-case hexadecimal
// digits. Form bodies write a blank as "+" instead (spaceAsPlus).
template <class Keep>
std::string percentEscape(std::string_view text, Keep keep, bool spaceAsPlus = false) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (keep(c)) {
            out += static_cast<char>(c);
        } else if (spaceAsPlus && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The reverse: every "%" and two hexadecimal digits becomes that byte; other bytes, "+" included,
// stay as they are. None when an escape is cut short or not hexadecimal, or when the bytes are
// not valid UTF-8, so a broken address is never half used.
std::optional<std::string> percentDecode(std::string_view text);

inline bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace sys
