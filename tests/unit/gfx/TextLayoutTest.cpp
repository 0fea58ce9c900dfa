/*
 * Checks text measurement without drawing anything: line height, wrapping, line limits, truncation
 * and empty text. Heights are compared exactly, since a measured height is a whole number of line
 * heights. Widths depend on the font's glyphs, so they are held between bounds instead. One long
 * paragraph serves wherever a text must wrap or be cut.
 */
#include <gtest/gtest.h>

#include "gfx/TextLayout.h"

namespace {

using gfx::Font;
using gfx::LineBreakMode;
using gfx::Size;
using gfx::TextLayout;

const std::string kParagraph =
    "The match report follows the second half, with the goals, the cards and every substitution of the evening.";

TEST(TextLayout, LineHeightIsCeilOfOnePointTwoTimesTheSize) {
    struct Case {
        double size;
        double lineHeight;
    };
    // Each value is 1.2 times the size, rounded up: 12 gives 14.4 and so 15, and 11.5 gives 13.8
    // and so 14. Sizes 10, 15 and 20 come out whole, so a small rounding error before the ceiling
    // would wrongly add a point.
    const Case cases[] = {{10, 12}, {12, 15}, {13, 16}, {14, 17}, {15, 18}, {17, 21}, {20, 24}, {11.5, 14}};
    for (const auto& c : cases) {
        for (const Font& font : {Font::system(c.size), Font::named("HelveticaNeue-Bold", c.size)}) {
            EXPECT_EQ(font.lineHeight(), c.lineHeight) << c.size;
            // Mixing Latin and Chinese characters in a line must not make it taller.
            EXPECT_EQ(TextLayout::measureLine("Mg 中文", font).height, c.lineHeight) << c.size;
            int lines = TextLayout::lineCount(kParagraph, font, 120);
            // Makes sure that the text really wraps, so the height check below covers several
            // lines.
            ASSERT_GT(lines, 2) << c.size;
            EXPECT_EQ(TextLayout::measure(kParagraph, font, {120, TextLayout::kUnlimited}).height, lines * c.lineHeight)
                << c.size;
        }
    }
}

TEST(TextLayout, WrappedTextStaysInsideItsWidth) {
    Font font = Font::system(15);
    Size one = TextLayout::measureLine(kParagraph, font);
    for (double width : {60.0, 120.0, 280.0}) {
        Size box = TextLayout::measure(kParagraph, font, {width, TextLayout::kUnlimited});
        EXPECT_LE(box.width, width);
        // A lower bound on the lines: text 700 points wide in a width of 280 needs at least
        // floor(2.5) = 2. It is rounded down because spaces at line breaks may not count towards
        // the width.
        EXPECT_GE(box.height / font.lineHeight(), std::floor(one.width / width)) << width;
    }
    // Wider boxes never need more lines.
    EXPECT_GE(TextLayout::lineCount(kParagraph, font, 100), TextLayout::lineCount(kParagraph, font, 200));
    EXPECT_EQ(TextLayout::lineCount("short", font, 300), 1);
    EXPECT_EQ(TextLayout::lineCount("one\ntwo\nthree", font, 300), 3);
}

TEST(TextLayout, AWordLongerThanTheWidthIsBrokenAcrossLines) {
    Font font = Font::system(14);
    // With no spaces there is nowhere to wrap between words, so the break has to fall inside the
    // word.
    std::string word(40, 'W');
    Size box = TextLayout::measure(word, font, {50, TextLayout::kUnlimited});
    EXPECT_LE(box.width, 50);
    EXPECT_GT(box.height, font.lineHeight());
    EXPECT_GT(TextLayout::lineCount(word, font, 50, LineBreakMode::CharacterWrap), 1);
}

TEST(TextLayout, LineLimitsComeFromTheBoxHeightAndTheNumberOfLines) {
    Font font = Font::system(14);  // 17-point lines
    struct Case {
        double height;
        int numberOfLines;
        int lines;
    };
    // The height allows as many whole 17-point lines as fit: 50 gives 2 and 51 gives 3. At least
    // one line is kept, even for a height of 0.5. A numberOfLines of 0 sets no limit of its own,
    // and when both limits apply the smaller wins, as in {51, 1, 1}.
    const Case cases[] = {
        {TextLayout::kUnlimited, 2, 2}, {34, 0, 2}, {50, 0, 2}, {51, 0, 3}, {51, 1, 1}, {5, 0, 1}, {0.5, 3, 1},
    };
    for (const auto& c : cases) {
        Size s = TextLayout::measure(kParagraph, font, {100, c.height}, LineBreakMode::WordWrap, c.numberOfLines);
        EXPECT_EQ(s.height, c.lines * 17) << c.height << " " << c.numberOfLines;
    }
}

TEST(TextLayout, TruncationShortensTheLineToTheWidth) {
    Font font = Font::system(17);
    double full = TextLayout::measureLine(kParagraph, font).width;
    for (auto mode : {LineBreakMode::TailTruncation, LineBreakMode::HeadTruncation, LineBreakMode::MiddleTruncation,
                      LineBreakMode::Clip}) {
        Size s = TextLayout::measure(kParagraph, font, {150, TextLayout::kUnlimited}, mode, 1);
        EXPECT_LE(s.width, 150) << static_cast<int>(mode);
        // The lower bound shows that the line is cut close to the 150 available and not reduced to
        // a few characters.
        EXPECT_GT(s.width, 100) << static_cast<int>(mode);
        EXPECT_LT(s.width, full);
        EXPECT_EQ(s.height, font.lineHeight());
    }
    // Two lines with tail truncation: both lines used, no more.
    Size two = TextLayout::measure(kParagraph, font, {150, TextLayout::kUnlimited}, LineBreakMode::TailTruncation, 2);
    EXPECT_EQ(two.height, 2 * font.lineHeight());
}

TEST(TextLayout, EmptyTextTakesNoSpaceAndFaceNamesKeepTheirWeight) {
    // Both dimensions are zero, so empty text does not keep the height of one line, and its line
    // count is 0 rather than 1.
    EXPECT_EQ(TextLayout::measureLine("", Font::system(17)), Size{});
    EXPECT_EQ(TextLayout::lineCount("", Font::system(17), 100), 0);
    EXPECT_TRUE(Font::named("HelveticaNeue-Bold", 17).isBold());
    EXPECT_FALSE(Font::named("Arial", 17).isBold());
}

}  // namespace
