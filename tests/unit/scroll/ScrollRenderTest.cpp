/*
 * Draws scroll views and text views to a surface and finds the rows holding red pixels, to prove
 * where content lands and where it is cut. The content is coloured red on a background that does
 * not count as red, so the first and last red rows mark its visible extent. Surfaces are rendered
 * at scale 1, which makes a pixel row equal to a point.
 */
#include <gtest/gtest.h>

#include "gfx/Surface.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"
#include "ui/TextView.h"

namespace {

using gfx::Color;
using gfx::Rect;

// The limits are loose so that the blended edges of glyphs still count as red.
bool isRed(Color c) { return c.r > 0.6 && c.g < 0.35 && c.b < 0.35; }

// Rows of the surface (in points) that hold any red pixel.
std::pair<double, double> redRows(const gfx::Surface& surface) {
    // Both stay at -1 when no red is found, which callers use to tell that nothing was drawn.
    double first = -1, last = -1;
    for (int y = 0; y < surface.pixelHeight(); ++y) {
        for (int x = 0; x < surface.pixelWidth(); ++x) {
            if (!isRed(surface.colorAt(x, y))) continue;
            if (first < 0) first = y;
            last = y;
            break;
        }
    }
    return {first, last};
}

TEST(ScrollRenderTest, ContentIsDrawnAtItsOffsetAndClippedToTheView) {
    auto root = std::make_shared<ui::View>(Rect{0, 0, 100, 200});
    root->setBackgroundColor(Color::white());
    auto scroll = std::make_shared<ui::ScrollView>(Rect{0, 50, 100, 100});
    scroll->setBackgroundColor(Color::white());
    scroll->setContentSize({100, 1000});
    auto box = std::make_shared<ui::View>(Rect{0, 300, 100, 150});
    box->setBackgroundColor(Color::red());
    scroll->addSubview(box);
    root->addSubview(scroll);

    scroll->setContentOffset({0, 280});
    auto surface = ui::Renderer::renderToSurface(*root, 1);
    auto [first, last] = redRows(surface);
    // The box starts at 300 in the content, 20 below the offset of 280, and the view itself starts
    // at 50, so the first red row is 70.
    EXPECT_EQ(first, 50 + 20);
    EXPECT_EQ(last, 50 + 100 - 1);   // the rest of the box is cut at the view's bottom edge

    scroll->setContentOffset({0, 0});
    surface = ui::Renderer::renderToSurface(*root, 1);
    // At offset 0 the box would start at row 350, far below the view's bottom edge at 150, so no
    // red may appear.
    EXPECT_EQ(redRows(surface).first, -1);
}

TEST(ScrollRenderTest, TextViewDrawsItsLinesInsideTheInsetsAndScrollsThem) {
    auto root = std::make_shared<ui::View>(Rect{0, 0, 200, 100});
    auto view = std::make_shared<ui::TextView>(Rect{0, 0, 200, 100});
    view->setTextColor(Color::rgb(230, 0, 0));
    view->setFont(gfx::Font::system(20));   // 24-point lines
    view->setText("第一行\nsecond\nthird\nfourth\nfifth");
    root->addSubview(view);

    auto surface = ui::Renderer::renderToSurface(*root, 1);
    auto [first, last] = redRows(surface);
    EXPECT_GE(first, 8);
    EXPECT_LT(first, 8 + 24);
    // Five lines of 24 points and an inset of 8 above and below make 136.
    EXPECT_EQ(view->contentSize().height, 5 * 24 + 16);

    // This is the furthest offset, 136 - 100 = 36. The last line then fills rows 68 to 92, just
    // above the bottom inset.
    view->setContentOffset({0, view->contentSize().height - 100});
    surface = ui::Renderer::renderToSurface(*root, 1);
    auto [top, bottom] = redRows(surface);
    EXPECT_LE(bottom, 100 - 8);
    EXPECT_GT(bottom, 100 - 8 - 24);
    EXPECT_LT(top, 4);   // earlier lines are cut at the top edge
}

}  // namespace
