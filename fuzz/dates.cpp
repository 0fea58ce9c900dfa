// Times as the server writes them ("2026-12-30 21:30:00" in the programme answers) and the shorter
// patterns the screens read: a text is refused, or it reads as a time that formats to a text which
// reads back as the same time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sys/Dates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool zone = (sys::Dates::setUtcOffset(8 * 3600), true);   // a fixed zone has no gaps
    (void)zone;
    static constexpr std::string_view kPatterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "HH:mm", "HH:mm:ss",
                                                     "MM-dd HH:mm", "yy/MM/dd hh:mm", "yyyy'年'MM'月'dd'日'"};
    if (size == 0) return 0;
    std::string_view pattern = kPatterns[data[0] % std::size(kPatterns)];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto time = sys::Dates::parse(text, pattern);
    if (!time) return 0;
    if (!std::isfinite(*time)) std::abort();
    auto again = sys::Dates::parse(sys::Dates::format(*time, pattern), pattern);
    if (!again || *again != *time) std::abort();
    return 0;
}
