/*
 * Renders short texts and judges them by where ink lands and in what colour, without comparing
 * against stored pictures. Each test draws with a canvas in an inner block, then counts pixels
 * that pass a colour test once the canvas is gone. Lower bounds on ink are kept loose because
 * exact glyph shapes depend on the font, while areas that must stay empty are checked for exactly
 * zero. Expected positions follow from the line height, which is 1.2 times the font size rounded
 * up.
 */
#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "gfx/TextLayout.h"

namespace {

using gfx::Color;
using gfx::Rect;
using gfx::TextAlignment;
using gfx::TextStyle;

// The low alpha limit lets in partly covered glyph edges. It works because the colour is straight,
// not premultiplied, so a faint red edge still reads as full red.
bool reddish(Color c) { return c.a > 0.3 && c.r > 0.6 && c.g < 0.3 && c.b < 0.3; }
bool inked(Color c) { return c.a > 0.2; }

TEST(TextDrawing, TextIsDrawnInItsColourInsideItsBox) {
    for (double scale : {1.0, 2.0}) {
        gfx::Surface surface(gfx::Size{200, 100}, scale);
        // At 17 points a line is 21 high, so the box fits exactly one line.
        Rect box(20, 30, 120, 21);
        {
            gfx::Canvas canvas(surface);
            TextStyle style;
            style.font = gfx::Font::system(17);
            style.color = Color::red();
            canvas.drawText("Live now: 中文 Sport", box, style);
        }
        // Ink grows with the square of the scale: more than 40 pixels at scale 1, more than 160 at
        // scale 2.
        EXPECT_GT(test::countPixels(surface, box, reddish), 40 * scale * scale) << scale;
        int all = test::countPixels(surface, Rect(0, 0, 200, 100), inked);
        // Equal counts for the box and the whole surface mean that no ink fell outside the box.
        EXPECT_EQ(test::countPixels(surface, box, inked), all) << "ink outside the box at scale " << scale;
        // Nothing drawn in any other colour.
        EXPECT_EQ(test::countPixels(surface, box, [](Color c) { return c.a > 0.05 && (c.g > 0.1 || c.b > 0.1); }), 0);
    }
}

TEST(TextDrawing, TranslucentTextColourKeepsItsAlpha) {
    gfx::Surface surface(gfx::Size{100, 40}, 2);
    {
        gfx::Canvas canvas(surface);
        TextStyle style;
        style.font = gfx::Font::system(30);
        style.color = Color::black().withAlpha(0.5);
        canvas.drawText("III", Rect(0, 0, 100, 40), style);
    }
    // Edge pixels are fainter than the text colour, so the strongest pixel is the one that shows
    // its alpha. Ignoring the alpha would give 1, and applying it twice 0.25.
    double maxAlpha = 0;
    for (int y = 0; y < surface.pixelHeight(); ++y)
        for (int x = 0; x < surface.pixelWidth(); ++x) maxAlpha = std::max(maxAlpha, surface.colorAt(x, y).a);
    EXPECT_NEAR(maxAlpha, 0.5, 0.02);
}

TEST(TextDrawing, ABoxShorterThanOneLineStillShowsTheFirstLine) {
    gfx::Surface surface(gfx::Size{200, 60}, 2);
    // The box is 4 points high but a 14-point font needs 17, so the first line runs from y 10 to
    // 27, past the box. A second line would put ink below 28, where the last check looks.
    Rect box(10, 10, 180, 4);
    TextStyle style;
    style.font = gfx::Font::system(14);
    style.color = Color::red();
    gfx::Size used;
    {
        gfx::Canvas canvas(surface);
        used = canvas.drawText("First line of a text that wraps onto more lines than fit", box, style);
    }
    // The size returned is that of the line drawn, 17 points, not the 4 of the box.
    EXPECT_EQ(used.height, style.font.lineHeight());
    EXPECT_GT(test::countPixels(surface, Rect(10, 10, 180, 17), reddish), 50);
    EXPECT_EQ(test::countPixels(surface, Rect(0, 28, 200, 32), inked), 0) << "a second line was drawn";
}

TEST(TextDrawing, AlignmentPlacesEachLineInTheBox) {
    struct Case {
        TextAlignment alignment;
        Rect inkAllowed;
    };
    // "menu" is about 40 points wide at 17 points: it must stay in its third of the box.
    const Case cases[] = {{TextAlignment::Left, Rect(0, 0, 100, 30)},
                          {TextAlignment::Center, Rect(100, 0, 100, 30)},
                          {TextAlignment::Right, Rect(200, 0, 100, 30)}};
    for (const auto& c : cases) {
        gfx::Surface surface(gfx::Size{300, 30}, 1);
        {
            gfx::Canvas canvas(surface);
            TextStyle style;
            style.alignment = c.alignment;
            canvas.drawText("menu", Rect(0, 0, 300, 30), style);
        }
        int all = test::countPixels(surface, Rect(0, 0, 300, 30), inked);
        // Without this check a blank surface would pass the next one, since zero equals zero.
        EXPECT_GT(all, 30);
        EXPECT_EQ(test::countPixels(surface, c.inkAllowed, inked), all) << static_cast<int>(c.alignment);
    }
}

TEST(TextDrawing, WrappedLinesAreOneLineHeightApart) {
    gfx::Surface surface(gfx::Size{60, 100}, 1);
    TextStyle style;
    style.font = gfx::Font::system(20);  // 24-point lines
    {
        gfx::Canvas canvas(surface);
        // The 40-point width holds one HH per line, so the text wraps into three lines.
        canvas.drawText("HH HH HH", Rect(0, 0, 40, 100), style);
    }
    // Each line's ink sits in its own 24-point band with a gap row between bands.
    for (int line = 0; line < 3; ++line) {
        // Looks at 16 rows inside each band, which for the second line is rows 28 to 43. The check
        // after it wants the first row of every band, 0, 24 and 48, to be empty.
        EXPECT_GT(test::countPixels(surface, Rect(0, line * 24 + 4, 60, 16), inked), 20) << line;
        EXPECT_EQ(test::countPixels(surface, Rect(0, line * 24, 60, 1), inked), 0) << line;
    }
    EXPECT_EQ(test::countPixels(surface, Rect(0, 72, 60, 28), inked), 0);
}

TEST(TextDrawing, ScrolledLongTextDrawsTheLinesInView) {
    // Twenty lines scrolled up by 5.5 lines in a 48-point window: the half line at the top and
    // the two lines after it are drawn, nothing past the window.
    std::string text;
    for (int i = 0; i < 20; ++i) text += "HH\n";
    gfx::Surface surface(gfx::Size{40, 100}, 1);
    TextStyle style;
    style.font = gfx::Font::system(20);
    {
        gfx::Canvas canvas(surface);
        // The clip has to come before the translation so that the window stays at the top of the
        // surface. Set afterwards, it would move up by 132 points with the text.
        canvas.clipToRect(Rect(0, 0, 40, 48));
        canvas.translate(0, -5.5 * 24);
        canvas.drawText(text, Rect(0, 0, 40, 20 * 24), style);
    }
    EXPECT_GT(test::countPixels(surface, Rect(0, 0, 40, 12), inked), 10);
    EXPECT_GT(test::countPixels(surface, Rect(0, 12, 40, 24), inked), 20);
    EXPECT_GT(test::countPixels(surface, Rect(0, 36, 40, 12), inked), 10);
    EXPECT_EQ(test::countPixels(surface, Rect(0, 48, 40, 52), inked), 0);
}

TEST(TextDrawing, ShadowIsDrawnAtItsOffsetUnderTheText) {
    gfx::Surface surface(gfx::Size{100, 40}, 1);
    TextStyle style;
    style.font = gfx::Font::system(20);
    style.color = Color::white();
    // The offset moves the shadow down 10 points. It therefore reaches below the 24-point line,
    // where the text itself has no ink, and leaves the top 8 rows free of blue.
    style.shadow = gfx::TextShadow{Color::rgb(0, 0, 255), {0, 10}};
    {
        gfx::Canvas canvas(surface);
        canvas.drawText("I", Rect(10, 0, 80, 24), style);
    }
    auto blue = [](Color c) { return c.a > 0.5 && c.b > 0.8 && c.r < 0.2; };
    // White needs high red and green as well as blue, so shadow pixels do not count as text.
    auto white = [](Color c) { return c.a > 0.5 && c.r > 0.8 && c.b > 0.8 && c.g > 0.8; };
    EXPECT_GT(test::countPixels(surface, Rect(0, 24, 100, 16), blue), 5) << "shadow below the text";
    EXPECT_GT(test::countPixels(surface, Rect(0, 0, 100, 14), white), 5);
    EXPECT_EQ(test::countPixels(surface, Rect(0, 0, 100, 8), blue), 0);
}

TEST(TextDrawing, BoldFacesPutMoreInkDown) {
    auto ink = [](const gfx::Font& font) {
        gfx::Surface surface(gfx::Size{200, 30}, 2);
        {
            gfx::Canvas canvas(surface);
            TextStyle style;
            style.font = font;
            canvas.drawText("Channel guide", Rect(0, 0, 200, 30), style);
        }
        return test::countPixels(surface, Rect(0, 0, 200, 30), [](Color c) { return c.a > 0.5; });
    };
    // Text, size and box are the same for both faces, so the difference comes from the weight
    // alone. Bold must cover at least a tenth more pixels.
    EXPECT_GT(ink(gfx::Font::named("HelveticaNeue-Bold", 17)), ink(gfx::Font::named("HelveticaNeue", 17)) * 1.1);
}

}  // namespace
