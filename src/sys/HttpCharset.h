#pragma once
#include <string>
#include <string_view>

namespace sys {

// Turns an answer body into UTF-8 text.
class HttpCharset {
public:
    // Decodes bytes in the named charset. With no name, or a name or bytes the converter cannot
    // handle: the bytes as they are when they are valid UTF-8, else as ISO-8859-1, so the text is
    // always valid UTF-8.
    static std::string decode(std::string_view bytes, std::string_view charset);
    static bool isValidUtf8(std::string_view bytes);
    static std::string latin1ToUtf8(std::string_view bytes);
};

}  // namespace sys
