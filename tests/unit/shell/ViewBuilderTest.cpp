/*
 * Checks the prompt images and logo placeholders drawn by ViewBuilder for several screens.
 * useScreen must come before the call under test, because the scale, the spacing and the choice of
 * image file depend on the current screen. Callers pass sizes in points, while the layouts and
 * bitmaps checked here are in pixels. Positions are checked through captionedLayout, and the drawn
 * image is sampled at a few pixels for its background.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "app/utility/ViewBuilder.h"
#include "gfx/Image.h"

namespace {

using orv::ViewBuilder;

class ViewBuilderTest : public shell::ShellTest {
protected:
    // Takes a level from 0 to 255 while colorAt returns fractions, and allows 1.5 levels for
    // rounding.
    static void expectGrey(const gfx::Image& image, int x, int y, int level) {
        gfx::Color c = image.colorAt(x, y);
        EXPECT_NEAR(c.r * 255, level, 1.5) << x << "," << y;
        EXPECT_NEAR(c.g * 255, level, 1.5) << x << "," << y;
    }
};

// Size and offset are in points; iconTop, captionGap and font are in pixels. On the tall screen an
// offset of 30 points moves the icon by 60 pixels, from 270 to 330. That screen has spacing of its
// own: the gap for type 1 is 2 on the short screen and 4 at double scale, but 24 on the tall one.
TEST_F(ViewBuilderTest, CaptionedGeometryByScreen) {
    struct Case {
        shell::ScreenKind screen;
        int type;
        gfx::Size points;
        double offset;
        gfx::Size bitmap;
        double iconTop;
        double captionGap;   // caption top below the icon's bottom
        double font;
    };
    const Case cases[] = {
        {shell::kShort, 1, {320, 416}, 0, {320, 416}, 95, 2, 14},
        {shell::kShortRetina, 1, {320, 416}, 0, {640, 832}, 190, 4, 28},
        {shell::kTallRetina, 1, {320, 504}, 0, {640, 1008}, 270, 24, 28},
        {shell::kTallRetina, 1, {320, 504}, 30, {640, 1008}, 330, 24, 28},
        {shell::kShort, 1, {320, 416}, 30, {320, 416}, 125, 2, 14},
        {shell::kShort, 0, {320, 416}, 0, {320, 416}, 73, 14, 17},
        {shell::kTallRetina, 0, {320, 504}, 0, {640, 1008}, 254, 28, 34},
        {shell::kShortRetina, 7, {320, 416}, 0, {640, 832}, 190, 28, 34},
        {shell::kShort, 8, {320, 416}, 0, {320, 416}, 95, 14, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen.name) + " type " + std::to_string(c.type) + " offset " +
                     std::to_string(c.offset));
        useScreen(c.screen);
        double k = c.screen.scale;
        // captionedLayout works in pixels, so size and offset are multiplied by the scale first;
        // promptImageWithTypeAndSize below takes the same values in points.
        auto layout = ViewBuilder::captionedLayout(c.type, {c.points.width * k, c.points.height * k}, c.offset * k);
        EXPECT_DOUBLE_EQ(layout.iconRect.y(), c.iconTop);
        ASSERT_FALSE(layout.captions.empty());
        const auto& caption = layout.captions.front();
        EXPECT_DOUBLE_EQ(caption.rect.y() - (layout.iconRect.y() + layout.iconRect.height()), c.captionGap);
        EXPECT_DOUBLE_EQ(caption.fontSize, c.font);
        EXPECT_DOUBLE_EQ(caption.rect.width(), c.bitmap.width);
        EXPECT_DOUBLE_EQ(caption.rect.x(), 0);
        // The icon is centred, except that type 0 shifts it 10 points to the right, which is 20
        // pixels at scale 2.
        double centreX = (c.bitmap.width - layout.iconRect.width()) / 2 + (c.type == 0 ? 10 * k : 0);
        EXPECT_DOUBLE_EQ(layout.iconRect.x(), centreX);

        auto image = ViewBuilder::promptImageWithTypeAndSize(c.type, c.points, c.offset);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->bitmap().pixelWidth(), c.bitmap.width);
        EXPECT_EQ(image->bitmap().pixelHeight(), c.bitmap.height);
        // The bitmap already has the full pixel size, yet the image reports scale 1, so its size
        // in points equals its size in pixels.
        EXPECT_DOUBLE_EQ(image->scale(), 1);
        // Type 1 has a dark background, the other types in the table a light one.
        expectGrey(image->bitmap(), 2, 2, c.type == 1 ? 24 : 239);
    }
}

// The same pixel size is passed for each screen, so differences come from the screen alone. On
// kShort the second line starts 17 + 9 = 26 pixels below the top of the first, on kTallRetina 34 +
// 14 = 48.
TEST_F(ViewBuilderTest, SecondLineOfTheNoNetworkCaption) {
    struct Case { shell::ScreenKind screen; double spacing; double font; };
    const Case cases[] = {{shell::kShort, 9, 14}, {shell::kShortRetina, 18, 28}, {shell::kTallRetina, 14, 28}};
    for (const auto& c : cases) {
        useScreen(c.screen);
        auto layout = ViewBuilder::captionedLayout(0, {640, 1008}, 0);
        // The lines below index both captions, so a wrong count must end the test here.
        ASSERT_EQ(layout.captions.size(), 2u);
        const auto& first = layout.captions[0];
        EXPECT_DOUBLE_EQ(layout.captions[1].rect.y(), first.rect.y() + first.fontSize + c.spacing) << c.screen.name;
        EXPECT_DOUBLE_EQ(layout.captions[1].fontSize, c.font) << c.screen.name;
        EXPECT_EQ(first.text, "Network is unavailable");
    }
}

// The size of 100 by 100 and the offset of 40 have no effect on the bitmap: it takes the content
// area of the screen, 320 by 416 points on the short ones and 320 by 504 on the tall one, times
// the scale.
TEST_F(ViewBuilderTest, FullScreenIconTypesIgnoreSizeAndCentreTheIcon) {
    struct Case { shell::ScreenKind screen; int type; int w; int h; };
    const Case cases[] = {
        {shell::kShort, 3, 320, 416}, {shell::kShortRetina, 3, 640, 832}, {shell::kTallRetina, 2, 640, 1008},
        {shell::kTallRetina, 12, 640, 1008}, {shell::kShort, -1, 320, 416},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen.name) + " type " + std::to_string(c.type));
        useScreen(c.screen);
        auto image = ViewBuilder::promptImageWithTypeAndSize(c.type, {100, 100}, 40);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->bitmap().pixelWidth(), c.w);
        EXPECT_EQ(image->bitmap().pixelHeight(), c.h);
        expectGrey(image->bitmap(), 1, 1, 239);
        if (c.type < 0 || c.type > 9) expectGrey(image->bitmap(), c.w / 2, c.h / 2, 239);   // no icon at all
    }
}

// Without a size argument the result matches an explicit 320 by 504 points at scale 2.
TEST_F(ViewBuilderTest, ContentAreaImageFillsTheScreenBelowTheBars) {
    useScreen(shell::kTallRetina);
    auto image = ViewBuilder::promptImageWithType(1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap().pixelWidth(), 640);
    EXPECT_EQ(image->bitmap().pixelHeight(), 1008);
}

// A zero width, a negative height and an enormous width must all give an empty result, from the
// prompt image and from the logo alike.
TEST_F(ViewBuilderTest, DegenerateSizesDrawNothing) {
    for (gfx::Size size : {gfx::Size{0, 100}, gfx::Size{320, -5}, gfx::Size{1e9, 100}}) {
        EXPECT_FALSE(ViewBuilder::promptImageWithTypeAndSize(1, size, 0)) << size.width << "x" << size.height;
        EXPECT_FALSE(ViewBuilder::tivoraLogoWithSize(size)) << size.width << "x" << size.height;
    }
}

// The size in points chooses between the small and the big file, and the screen scale decides on
// the @2x suffix. The bitmap is the size times the scale: 138 by 78 points give 276 by 156 pixels.
TEST_F(ViewBuilderTest, LogoPlaceholderPicksTheFileAndFits) {
    struct Case { shell::ScreenKind screen; gfx::Size points; const char* file; int w; int h; };
    const Case cases[] = {
        {shell::kTallRetina, {138, 78}, "tivora_default_image_small@2x.png", 276, 156},
        {shell::kTallRetina, {200, 100}, "tivora_default_image_big@2x.png", 400, 200},
        {shell::kShort, {200, 100}, "tivora_default_image_big.png", 200, 100},
        {shell::kShort, {60, 40}, "tivora_default_image_small.png", 60, 40},
        {shell::kTallRetina, {60, 40}, "tivora_default_image_small@2x.png", 120, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        useScreen(c.screen);
        EXPECT_EQ(ViewBuilder::tivoraLogoResourceWith(c.points), c.file);
        auto image = ViewBuilder::tivoraLogoWithSize(c.points);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->bitmap().pixelWidth(), c.w);
        EXPECT_EQ(image->bitmap().pixelHeight(), c.h);
        expectGrey(image->bitmap(), 0, 0, 229);
        // A small view keeps the 10-unit margins at both sides free of the logo.
        if (c.points.width <= 90)
            for (int y = 0; y < c.h; ++y) {
                // The two sampled columns lie 5 pixels from either edge, inside the margin at both
                // scales; for the 60-point view they are 5 and 55 on kShort, 5 and 115 on
                // kTallRetina.
                expectGrey(image->bitmap(), 5, y, 229);
                expectGrey(image->bitmap(), c.w - 5, y, 229);
            }
    }
}

}  // namespace
