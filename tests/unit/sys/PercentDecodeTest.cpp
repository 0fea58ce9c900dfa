/*
 * Checks that percentDecode turns escapes into bytes, that it returns nothing for malformed
 * escapes or bytes that are not valid UTF-8, and that it reverses percentEscape.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sys/PercentEscape.h"

namespace {

TEST(PercentDecode, EscapesBecomeBytesAndBrokenOnesGiveNothing) {
    struct Case { const char* text; std::optional<std::string> decoded; };
    // An empty input decodes to an empty string, which is a success and distinct from nullopt. Hex
    // digits may be of either case, as the mixed "%e4%b8%ad%E6%96%87" shows.
    const Case cases[] = {
        {"", std::string()},
        {"plain+text", std::string("plain+text")},   // "+" is not a blank in an address
        {"http%3A%2F%2F127.0.0.1%3A8080%2Fdemo%2Fdownload%3Fversion%3D1.1.0",
         std::string("http://127.0.0.1:8080/demo/download?version=1.1.0")},
        {"%e4%b8%ad%E6%96%87", std::string("中文")},
        {"%25", std::string("%")},
        {"%", std::nullopt},
        {"abc%4", std::nullopt},
        {"%zz", std::nullopt},
        {"%4g", std::nullopt},
        {"%E4%B8", std::nullopt},   // a character cut short
        {"%FF", std::nullopt},      // never part of UTF-8
        {"%C0%AF", std::nullopt},   // an overlong "/"
    };
    for (const auto& c : cases) EXPECT_EQ(sys::percentDecode(c.text), c.decoded) << c.text;
}

TEST(PercentDecode, UndoesTheQueryEscaping) {
    // Bytes for which keep is true stay unescaped. "%" is not among them, so the literal "%41" in
    // the text must come back as "%41" and not as "A".
    auto keep = [](unsigned char c) { return sys::isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~'; };
    const std::string text = "a&b=c#d+e 中文 %41/?";
    EXPECT_EQ(sys::percentDecode(sys::percentEscape(text, keep)), text);
}

}  // namespace
