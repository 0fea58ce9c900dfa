/*
 * Checks helpers that take UTF-8 strings but count positions and lengths in UTF-16 units, where an
 * emoji is two. A range is a location and a length, and it is fitted to the text and to whole
 * characters before use.
 */
#include <gtest/gtest.h>

#include "ui/TextEditing.h"

namespace {

using ui::TextRange;
namespace text = ui::text;

TEST(TextEditingTest, LengthsAndOffsetsCountUtf16Units) {
    struct Case {
        const char* s;
        size_t units;
    };
    const Case cases[] = {{"", 0}, {"abc", 3}, {"中文评论", 4}, {"é", 1}, {"😀", 2}, {"a😀b", 4}};
    for (const auto& c : cases) EXPECT_EQ(text::utf16Length(c.s), c.units) << c.s;

    const std::string s = "a😀中";   // bytes: 1 + 4 + 3; units: 1 + 2 + 1
    EXPECT_EQ(text::utf8Offset(s, 1), 1u);
    EXPECT_EQ(text::utf8Offset(s, 2), 1u);   // inside the pair: back to its start
    EXPECT_EQ(text::utf8Offset(s, 3), 5u);
    EXPECT_EQ(text::utf8Offset(s, 99), s.size());
    EXPECT_EQ(text::utf16Offset(s, 5), 3u);
}

TEST(TextEditingTest, RangesNeverSplitACharacter) {
    const std::string s = "a😀b";
    EXPECT_EQ(text::clamp(s, {2, 1}), (TextRange{1, 2}));   // half of the emoji takes the whole
    EXPECT_EQ(text::clamp(s, {1, 1}), (TextRange{1, 2}));
    EXPECT_EQ(text::clamp(s, {3, 50}), (TextRange{3, 1}));
    EXPECT_EQ(text::clamp(s, {50, 1}), (TextRange{4, 0}));
    // Adding this length to the location would overflow, yet the result must be the 3 units left
    // after position 1.
    EXPECT_EQ(text::clamp(s, {1, SIZE_MAX}), (TextRange{1, 3}));
    EXPECT_EQ(text::characterBefore(s, 3), (TextRange{1, 2}));
    EXPECT_EQ(text::characterBefore(s, 1), (TextRange{0, 1}));
    EXPECT_EQ(text::characterBefore(s, 0), (TextRange{0, 0}));
    EXPECT_EQ(text::replace(s, {1, 2}, "中"), "a中b");
    // Units 1 and 2 are bytes 3 to 8 here, as each of these characters takes three bytes.
    EXPECT_EQ(text::substring("中文评论", {1, 2}), "文评");
}

TEST(TextEditingTest, MalformedBytesAreDropped) {
    struct Case {
        std::string in, out;
    };
    // The literal in the second row is split because b is a hexadecimal digit and would otherwise
    // join the escape.
    const Case cases[] = {
        {"ok", "ok"},
        {"a\xff" "b", "ab"},
        {"\xe4\xb8", ""},                 // cut short
        {"\xc0\xaf", ""},                 // overlong
        {"\xed\xa0\x80", ""},             // a lone surrogate
        {"中\x80文", "中文"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::validUtf8(c.in), c.out) << c.in;
}

}  // namespace
