/*
 * These tests cover how images are looked up by name and screen scale, how a button resolves
 * values per state and places its parts, and how a label measures its text. The image tests write
 * their own PNG files into a fresh folder before each case and point the image class at it. Folder
 * and screen scale are static settings of that class, so teardown sets both again. The button and
 * label tests need no files and work on objects built in place.
 */
#include <gtest/gtest.h>

#include "gfx/Surface.h"
#include "gfx/TextLayout.h"
#include "support/TestEnvironment.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

using gfx::Color;
using gfx::Rect;

// The two icon files have different colours, so a single pixel tells which file a lookup has
// chosen.
class NamedImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test::freshFolder("images");
        write("icon.png", 10, 10, 1, Color::red());
        write("icon@2x.png", 20, 20, 2, Color{0, 0, 1, 1});
        write("only@2x.png", 8, 4, 2, Color{0, 1, 0, 1});
        write("plain.png", 6, 6, 1, Color::black());
        ui::Image::setResourceFolder(folder);
    }
    void TearDown() override {
        ui::Image::setResourceFolder("");
        ui::Image::setScreenScale(2);
    }
    void write(const std::string& name, int w, int h, double scale, Color color) {
        gfx::Surface s(w, h, scale);
        s.clear(color);
        // ASSERT leaves only this helper, not SetUp; the failure is recorded and the next file is
        // still written.
        ASSERT_TRUE(s.writePng(folder + "/" + name));
    }
    std::string folder;
};

TEST_F(NamedImageTest, PicksTheVariantOfTheScreenScale) {
    struct Case {
        double screenScale;
        const char* name;
        double scale, width;
        Color pixel;
    };
    const Case cases[] = {
        {2, "icon", 2, 10, Color{0, 0, 1, 1}},
        {2, "icon.png", 2, 10, Color{0, 0, 1, 1}},
        {1, "icon", 1, 10, Color::red()},
        {1, "only", 2, 4, Color{0, 1, 0, 1}},   // only a 2x file: used at its own scale
        {2, "plain", 1, 6, Color::black()},
    };
    for (const auto& c : cases) {
        // The scale is set before each lookup because the choice of file depends on it; the same
        // name gives blue at 2 and red at 1.
        ui::Image::setScreenScale(c.screenScale);
        auto image = ui::Image::named(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->scale(), c.scale) << c.name;
        EXPECT_EQ(image->size().width, c.width) << c.name;
        EXPECT_EQ(image->bitmap().colorAt(0, 0), c.pixel) << c.name;
    }
}

TEST_F(NamedImageTest, UnknownOrEscapingNamesGiveNoImage) {
    for (const char* name : {"", "missing", "../images/icon", "sub/icon"}) EXPECT_FALSE(ui::Image::named(name)) << name;
    // A file that is not an image is no image either.
    std::FILE* f = std::fopen((folder + "/junk.png").c_str(), "w");
    // The file has the right folder and extension, so the lookup can fail only on its content.
    std::fputs("not a png", f);
    std::fclose(f);
    EXPECT_FALSE(ui::Image::named("junk"));
}

TEST_F(NamedImageTest, StretchCapsBecomeInsets) {
    auto image = ui::Image::named("icon");
    auto stretched = image->stretchableImageWithLeftCapWidth(4, 3);
    ASSERT_TRUE(stretched->capInsets());
    // The order is top, left, bottom, right. One point is left to stretch, so the far insets are
    // 10 - 3 - 1 = 6 and 10 - 4 - 1 = 5. Either icon file would give this, both being 10 points
    // wide.
    EXPECT_EQ(*stretched->capInsets(), (gfx::EdgeInsets{3, 4, 6, 5}));
    EXPECT_EQ(stretched->leftCapWidth(), 4);
    EXPECT_EQ(stretched->size(), image->size());
    EXPECT_FALSE(image->capInsets());   // the original is untouched
}

TEST(ButtonStates, AStateWithoutItsOwnValueShowsTheNormalOne) {
    ui::Button b(Rect{0, 0, 100, 40});
    b.setTitle("普通", ui::StateNormal);
    b.setTitle("按下", ui::StateHighlighted);
    b.setTitleColor(Color::red(), ui::StateNormal);
    b.setTitleColor(Color::black(), ui::StateSelected);
    struct Case {
        unsigned state;
        const char* title;
        Color color;
    };
    // Title and colour are resolved separately. Selected and highlighted together have no entry of
    // their own, so the title comes from highlighted and the colour from selected.
    const Case cases[] = {
        {ui::StateNormal, "普通", Color::red()},
        {ui::StateHighlighted, "按下", Color::red()},
        {ui::StateSelected, "普通", Color::black()},
        {ui::StateSelected | ui::StateHighlighted, "按下", Color::black()},
        {ui::StateDisabled, "普通", Color::red()},
    };
    for (const auto& c : cases) {
        // The fallback "?" turns a missing title into a readable mismatch.
        EXPECT_EQ(b.titleForState(c.state).value_or("?"), c.title) << c.state;
        EXPECT_EQ(b.titleColorForState(c.state), c.color) << c.state;
    }
    b.setHighlighted(true);
    // The label is read without a layout call, so a state change must reach it at once.
    EXPECT_EQ(b.titleLabel()->text(), "按下");
    b.setHighlighted(false);
    b.setSelected(true);
    EXPECT_EQ(b.titleLabel()->textColor(), Color::black());
}

TEST(ButtonLayout, ImageAndTitleSitSideBySideMovedByTheirInsets) {
    auto image = std::make_shared<ui::Image>(gfx::Image::blank(40, 20, 2));   // 20 x 10 points
    ui::Button b(Rect{0, 0, 200, 44});
    b.setImage(image, ui::StateNormal);
    b.setTitle("AB", ui::StateNormal);
    b.layoutIfNeeded();
    Rect img = b.imageView()->frame(), title = b.titleLabel()->frame();
    double total = img.width() + title.width();
    // Image and title are centred as one group, with the image first and no gap between them.
    EXPECT_NEAR(img.x(), (200 - total) / 2, 1e-9);
    EXPECT_NEAR(title.x(), img.maxX(), 1e-9);
    EXPECT_NEAR(img.midY(), 22, 1e-9);

    b.setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    b.setImageEdgeInsets({0, 10, 0, 0});
    b.setTitleEdgeInsets({0, 30, 0, 0});
    b.layoutIfNeeded();
    EXPECT_NEAR(b.imageView()->frame().x(), 10, 1e-9);
    // 20 for the image's width plus the title's own inset of 30. The image's inset of 10 does not
    // push the title along, or this would be 60.
    EXPECT_NEAR(b.titleLabel()->frame().x(), 50, 1e-9);
}

TEST(LabelMetrics, SizeAndFitFollowTheTextLayout) {
    ui::Label label(Rect{0, 0, 100, 20});
    label.setFont(gfx::Font::system(15));
    label.setText("一二三四五六七八九十一二三四五六七八九十");
    gfx::Size one = label.sizeThatFits({100, 0});
    EXPECT_EQ(one.height, 18);   // one line of ceil(1.2 x 15)
    // With one line allowed, the offered width does not limit the result.
    EXPECT_GT(one.width, 100);

    label.setNumberOfLines(0);
    gfx::Size wrapped = label.sizeThatFits({100, 0});
    EXPECT_LE(wrapped.width, 100);
    // A line limit of 0 means as many lines as needed; the height must agree with the line count
    // of the text layout itself.
    EXPECT_EQ(wrapped.height, 18 * gfx::TextLayout::lineCount(label.text(), label.font(), 100));
    EXPECT_GE(wrapped.height, 36);

    label.setNumberOfLines(1);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumFontSize(8);
    EXPECT_LT(label.fittedFont().size(), 15);
    EXPECT_GE(label.fittedFont().size(), 8);
    label.setText("短");
    // The shrunken size is not kept: once the text fits again, the full 15 is back.
    EXPECT_EQ(label.fittedFont().size(), 15);

    ui::Label empty;
    EXPECT_EQ(empty.sizeThatFits({100, 100}), (gfx::Size{0, 0}));
}

}  // namespace
