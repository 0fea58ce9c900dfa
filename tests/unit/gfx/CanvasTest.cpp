/*
 * Draws through gfx::Canvas onto small surfaces and checks single pixels or pixel counts
 * afterwards. Drawing coordinates are in points, and the surface's scale turns them into pixels,
 * so a 2x surface has four pixels to each square point. Most tests draw inside an inner block,
 * which ends the canvas before the surface is probed. Probe points are kept off the edges between
 * colours where smoothing could mix them, and untouched ground is recognised by an alpha of zero.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "PixelProbe.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"

namespace {

using gfx::Color;
using gfx::Point;
using gfx::Rect;

const Color kRed = Color::red(), kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite = Color::white();

// A 2x image of 9 x 9 points: red 4-point corners, green edges, a blue middle row and column.
gfx::Image capsFixture() {
    // Nine points at scale 2 give 18 x 18 pixels, while the image still reports a size of 9 x 9.
    gfx::Surface s(gfx::Size{9, 9}, 2);
    {
        gfx::Canvas c(s);
        c.fillRect(Rect(0, 0, 9, 9), kGreen);
        c.fillRect(Rect(4, 4, 1, 1), kBlue);
        for (Point p : {Point{0, 0}, Point{5, 0}, Point{0, 5}, Point{5, 5}}) c.fillRect(Rect(p.x, p.y, 4, 4), kRed);
    }
    return s.image();
}

TEST(Canvas, StretchedImageKeepsItsCornersAndStretchesTheMiddle) {
    gfx::Image image = capsFixture();
    ASSERT_EQ(image.size(), (gfx::Size{9, 9}));
    // Caps of 4 points on either side of a 9-point image leave a middle of one point to stretch,
    // the blue row and column of the fixture.
    gfx::EdgeInsets caps = image.insetsForCaps(4, 4);
    EXPECT_EQ(caps, (gfx::EdgeInsets{4, 4, 4, 4}));

    gfx::Surface surface(gfx::Size{60, 40}, 2);
    Rect dest(5, 5, 50, 30);
    {
        gfx::Canvas canvas(surface);
        canvas.drawImageStretched(image, dest, caps);
    }
    struct Case {
        Point at;
        Color color;
    };
    // The destination runs from (5, 5) to (55, 35) and the corners keep their 4 points, so red
    // ends at x = 9 and starts again at 51, and in y ends at 9 and starts again at 31. The probes
    // sit on both sides of these borders: 8.5 is red and 9.5 green, 50.5 green and 51.5 red. The
    // last two lie half a point outside and must stay clear.
    const Case cases[] = {
        {{5.5, 5.5}, kRed},   {{8.5, 8.5}, kRed},     {{51.5, 5.5}, kRed},  {{54.5, 34.5}, kRed},
        {{8.5, 31.5}, kRed},  {{9.5, 5.5}, kGreen},   {{50.5, 5.5}, kGreen}, {{30, 6}, kGreen},
        {{6, 20}, kGreen},    {{54, 20}, kGreen},     {{30, 34}, kGreen},   {{10, 10}, kBlue},
        {{30, 20}, kBlue},    {{50.4, 30.4}, kBlue},  {{4.5, 4.5}, Color::clear()}, {{55.5, 35.5}, Color::clear()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(test::near(surface.colorAtPoint(c.at), c.color, 0.05)) << c.at.x << "," << c.at.y;
}

TEST(Canvas, StretchedImageSmallerThanItsCapsShrinksTheCaps) {
    gfx::Image image = capsFixture();
    gfx::Surface surface(gfx::Size{10, 10}, 2);
    {
        gfx::Canvas canvas(surface);
        // The caps need 4 + 4 points but the destination has only 4, so each shrinks to 2 and no
        // middle is left. All of it is then red: 4 x 4 points at 2x are 8 x 8 = 64 pixels.
        canvas.drawImageStretched(image, Rect(0, 0, 4, 4), image.insetsForCaps(4, 4));
    }
    // Four red corners of two points each, nothing spilled past the destination.
    EXPECT_EQ(test::countPixels(surface, Rect(0, 0, 4, 4), [](Color c) { return c.r > 0.9 && c.a > 0.9; }), 64);
    EXPECT_EQ(test::countPixels(surface, Rect(0, 4, 10, 6), [](Color c) { return c.a > 0; }), 0);
}

TEST(Canvas, ImageIsScaledIntoItsRect) {
    gfx::Image image = capsFixture();  // 18 x 18 pixels
    gfx::Surface surface(gfx::Size{40, 40}, 1);
    {
        gfx::Canvas canvas(surface);
        // The 4-point corners become 16 points wide, so red covers 2 to 18 and 22 to 38, with the
        // middle strip between them. (20, 20) is the centre of the blue cell and (20, 3) lies in
        // the green top edge. Both get a wider tolerance, as scaling may blend in neighbouring
        // colours.
        canvas.drawImage(image, Rect(2, 2, 36, 36));  // four times its size
    }
    EXPECT_TRUE(test::near(surface.colorAtPoint({3, 3}), kRed));
    EXPECT_TRUE(test::near(surface.colorAtPoint({20, 20}), kBlue, 0.1));
    EXPECT_TRUE(test::near(surface.colorAtPoint({20, 3}), kGreen, 0.1));
    EXPECT_EQ(surface.colorAtPoint({1, 1}).a, 0);
    EXPECT_EQ(surface.colorAtPoint({38.5, 38.5}).a, 0);
}

TEST(Canvas, RotatedDrawingLandsWhereTheTransformSays) {
    // A 40 x 10 bar turned a quarter about its centre (50, 50) becomes a 10 x 40 bar.
    gfx::Surface surface(gfx::Size{100, 100}, 2);
    // concat() appends: the transform it is called on applies first. The bar's centre moves to the
    // origin, turns there and moves back; in another order it would swing round the surface's
    // corner.
    gfx::AffineTransform t = gfx::AffineTransform::translation(-50, -50)
                                 .concat(gfx::AffineTransform::rotation(std::numbers::pi / 2))
                                 .concat(gfx::AffineTransform::translation(50, 50));
    {
        gfx::Canvas canvas(surface);
        canvas.save();
        canvas.concat(t);
        // Traced by hand, (30, 45) becomes (-20, -5), then (5, -20) after the turn, then (55, 30).
        // The result is in points, so the surface's 2x scale does not show in transform().
        EXPECT_NEAR(canvas.transform().apply(Point{30, 45}).x, 55, 1e-9);
        canvas.fillRect(Rect(30, 45, 40, 10), kRed);
        canvas.restore();
        EXPECT_TRUE(canvas.transform().isIdentity());
    }
    Rect expected = t.apply(Rect(30, 45, 40, 10));
    EXPECT_NEAR(expected.x(), 45, 1e-9);
    EXPECT_NEAR(expected.height(), 40, 1e-9);
    auto red = [](Color c) { return c.r > 0.9 && c.a > 0.9; };
    // The turned bar is 10 x 40 points, or 20 x 80 pixels. The second count takes in the whole
    // surface and any alpha above zero, so it also catches a faint fringe or a stray pixel outside
    // the bar.
    EXPECT_EQ(test::countPixels(surface, expected, red), 20 * 80);
    EXPECT_EQ(test::countPixels(surface, Rect(0, 0, 100, 100), [](Color c) { return c.a > 0; }), 20 * 80);
}

TEST(Canvas, ClipsLimitDrawingAndRestoreBringsTheWholeSurfaceBack) {
    gfx::Surface surface(gfx::Size{40, 40}, 1);
    {
        gfx::Canvas canvas(surface);
        canvas.save();
        // A radius of 10 on a 20-point square makes a circle about (10, 10). The pixel at (0.5,
        // 0.5) is about 13.4 points from that centre, so the red fill must not reach it.
        canvas.clipToRoundedRect(Rect(0, 0, 20, 20), 10);
        EXPECT_TRUE(canvas.isClippedOut(Rect(25, 25, 5, 5)));
        canvas.fillRect(Rect(0, 0, 40, 40), kRed);
        canvas.restore();
        // This square lies wholly outside the clip, so it appears only if restore() has lifted it.
        canvas.fillRect(Rect(30, 30, 10, 10), kBlue);
    }
    EXPECT_EQ(surface.colorAtPoint({0.5, 0.5}).a, 0) << "rounded corner not clipped";
    EXPECT_TRUE(test::near(surface.colorAtPoint({10, 10}), kRed));
    EXPECT_EQ(surface.colorAtPoint({25, 5}).a, 0);
    EXPECT_TRUE(test::near(surface.colorAtPoint({35, 35}), kBlue));
}

TEST(Canvas, AlphaMultipliesAndAGroupBlendsOverlapsAsOne) {
    gfx::Surface surface(gfx::Size{60, 20}, 1);
    {
        gfx::Canvas canvas(surface);
        canvas.save();
        canvas.setAlpha(0.5);
        // setAlpha() multiplies into the current value instead of replacing it: 0.5 * 0.5 = 0.25.
        // restore() then brings back 1.
        canvas.setAlpha(0.5);
        canvas.fillRect(Rect(0, 0, 20, 20), kRed);
        canvas.restore();
        EXPECT_EQ(canvas.alpha(), 1);

        // Two overlapping shapes in a half-transparent group: the overlap is no darker.
        canvas.pushGroup();
        canvas.fillRect(Rect(20, 0, 30, 20), kBlue);
        canvas.fillRect(Rect(30, 0, 30, 20), kBlue);
        // The group's alpha is applied once, to the finished group. Two separate fills at 0.5
        // would give the overlap from x = 30 to 50 an alpha of 1 - 0.5 * 0.5 = 0.75, and the probe
        // at x = 40 would show it.
        canvas.popGroup(0.5);
    }
    EXPECT_NEAR(surface.colorAtPoint({10, 10}).a, 0.25, 0.01);
    EXPECT_NEAR(surface.colorAtPoint({25, 10}).a, 0.5, 0.01);
    EXPECT_NEAR(surface.colorAtPoint({40, 10}).a, 0.5, 0.01);
}

TEST(Canvas, AFlattenedTransformDrawsNothingAndSparesTheRestOfTheFrame) {
    // All three have a zero determinant and cannot be inverted. The last has no zero on its
    // diagonal, but 1 * 4 - 2 * 2 = 0, so testing the two scale factors alone would miss it.
    const gfx::AffineTransform flat[] = {gfx::AffineTransform::scale(0, 0), gfx::AffineTransform::scale(1, 0),
                                         gfx::AffineTransform{1, 2, 2, 4, 0, 0}};
    for (const auto& t : flat) {
        gfx::Surface surface(gfx::Size{20, 20}, 2);
        {
            gfx::Canvas canvas(surface);
            canvas.save();
            canvas.concat(t);
            canvas.fillRect(Rect(0, 0, 20, 20), kRed);
            canvas.restore();
            canvas.save();
            // The same state reached through scaleBy(), which has to cope with it as concat()
            // does.
            canvas.scaleBy(0, 1);
            canvas.fillRect(Rect(0, 0, 20, 20), kRed);
            canvas.restore();
            // Drawn after both flattened fills, so it shows that the canvas still works once they
            // are restored.
            canvas.fillRect(Rect(10, 10, 10, 10), kBlue);
        }
        EXPECT_EQ(surface.colorAtPoint({5, 5}).a, 0) << t.a << " " << t.d;
        EXPECT_TRUE(test::near(surface.colorAtPoint({15, 15}), kBlue)) << t.a << " " << t.d;
    }
}

TEST(Canvas, PatternImageIsTiledAtItsOwnSize) {
    gfx::Surface tile(gfx::Size{4, 4}, 2);
    {
        gfx::Canvas c(tile);
        c.fillRect(Rect(0, 0, 2, 4), kRed);
        c.fillRect(Rect(2, 0, 2, 4), kWhite);
    }
    gfx::Surface surface(gfx::Size{20, 10}, 2);
    {
        gfx::Canvas canvas(surface);
        // The 2x tile is 4 points wide, so its colours repeat every 4 points: x = 5 and 17 fall at
        // 1 in the tile, red, and 7 and 19 at 3, white. If the image's scale were ignored, a tile
        // would cover 8 points and x = 5 would be white.
        canvas.drawImageTiled(tile.image(), Rect(0, 0, 20, 10));
    }
    for (double x : {1.0, 5.0, 9.0, 17.0}) EXPECT_TRUE(test::near(surface.colorAtPoint({x, 5}), kRed)) << x;
    for (double x : {3.0, 7.0, 19.0}) EXPECT_TRUE(test::near(surface.colorAtPoint({x, 5}), kWhite)) << x;
}

TEST(Canvas, VerticalGradientRunsFromTopToBottomColour) {
    gfx::Surface surface(gfx::Size{10, 100}, 1);
    {
        gfx::Canvas canvas(surface);
        canvas.fillLinearGradient(Rect(0, 0, 10, 100), kWhite, Color::black());
    }
    EXPECT_GT(surface.colorAtPoint({5, 1}).r, 0.95);
    EXPECT_NEAR(surface.colorAtPoint({5, 50}).r, 0.5, 0.03);
    EXPECT_LT(surface.colorAtPoint({5, 99}).r, 0.05);
}

TEST(Canvas, SnapshotImageDoesNotFollowLaterDrawing) {
    // Whichever way the surface is drawn on after the snapshot: cleared, a new canvas, or the
    // canvas that was open while the snapshot was taken.
    for (int way = 0; way < 3; ++way) {
        gfx::Surface surface(gfx::Size{4, 4}, 2);
        surface.clear(kRed);
        gfx::Image before;
        if (way == 0) {
            before = surface.image();
            surface.clear(kBlue);
        } else if (way == 1) {
            before = surface.image();
            gfx::Canvas canvas(surface);
            canvas.fillRect(Rect(0, 0, 4, 4), kBlue);
        } else {
            // Opened before the snapshot, so the image must be cut loose even from a canvas that
            // already holds the surface.
            gfx::Canvas canvas(surface);
            before = surface.image();
            canvas.fillRect(Rect(0, 0, 4, 4), kBlue);
        }
        EXPECT_EQ(before.pixelWidth(), 8) << way;
        EXPECT_EQ(before.scale(), 2) << way;
        EXPECT_TRUE(test::near(before.colorAt(3, 3), kRed)) << way;
        EXPECT_TRUE(test::near(surface.colorAt(3, 3), kBlue)) << way;
        // A second snapshot has to show the new drawing, so image() may not hand out the earlier
        // one again.
        EXPECT_TRUE(test::near(surface.image().colorAt(3, 3), kBlue)) << way;
    }
}

}  // namespace
