// Arbitrary text through the address decoding: a result is valid UTF-8 and escapes back to text
// that decodes to it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sys/HttpCharset.h"
#include "sys/PercentEscape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto decoded = sys::percentDecode(text);
    if (!decoded) return 0;
    if (!sys::HttpCharset::isValidUtf8(*decoded)) std::abort();
    auto again = sys::percentDecode(sys::percentEscape(*decoded, [](unsigned char c) { return sys::isAsciiAlphanumeric(c); }));
    if (again != decoded) std::abort();
    return 0;
}
