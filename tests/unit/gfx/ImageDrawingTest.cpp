// Images drawn pixel for pixel are written straight into the target; these cases hold that
// output to what cairo composites for the same drawing, byte for byte.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"

namespace {

using gfx::Color;
using gfx::Rect;

uint32_t premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

// A 2x image of 24 x 10 points: a transparent third with a few lone pixels and short gaps, an
// opaque third with a two-pixel hole, and a third of alphas from 10 to 250.
gfx::Image mixedImage() {
    const int w = 48, h = 20;
    std::vector<uint32_t> pixels(w * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 16; x < 32; ++x) pixels[y * w + x] = premultiplied(x * 8, y * 12, 200, 255);
        for (int x = 32; x < 48; ++x) pixels[y * w + x] = premultiplied(250 - y * 5, x * 5, 40, 10 + (x - 32) * 16);
    }
    pixels[3 * w + 5] = premultiplied(255, 0, 0, 255);
    pixels[3 * w + 7] = premultiplied(0, 0, 255, 128);
    pixels[12 * w + 0] = premultiplied(9, 9, 9, 1);
    pixels[5 * w + 20] = pixels[5 * w + 21] = 0;
    return gfx::Image::fromPixels(w, h, pixels.data(), 2);
}

gfx::Image opaqueImage() {
    const int w = 20, h = 12;
    std::vector<uint32_t> pixels(w * h);
    for (int i = 0; i < w * h; ++i) pixels[i] = premultiplied(i % 251, i * 7 % 256, 90, 255);
    return gfx::Image::fromPixels(w, h, pixels.data(), 2);
}

// An image's pixels as a cairo surface of their own.
cairo_surface_t* cairoCopy(const gfx::Image& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight());
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = image.pixelAt(x, y);
    cairo_surface_mark_dirty(s);
    return s;
}

struct Case {
    const char* name;
    bool opaque;                 // the opaque image, else the mixed one
    Rect source, dest;           // in points
    double alpha = 1;
    std::optional<Rect> clip{};  // set before drawing
    bool group = false;          // drawn in a group, under the clip
};

// A ground of translucent stripes for an image to blend with.
gfx::Surface stripedGround() {
    gfx::Surface ground(gfx::Size{36, 24}, 2);
    gfx::Canvas canvas(ground);
    for (int i = 0; i < 6; ++i) canvas.fillRect(Rect(i * 6, 0, 6, 24), Color(i / 5.0, 0.5, 1 - i / 5.0, 0.2 + i * 0.15));
    return ground;
}

cairo_surface_t* cairoCopy(const gfx::Surface& surface) {
    const int w = surface.pixelWidth(), h = surface.pixelHeight();
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(cairo_image_surface_get_data(copy) + y * cairo_image_surface_get_stride(copy),
                    surface.data() + y * surface.strideBytes(), size_t(w) * 4);
    cairo_surface_mark_dirty(copy);
    return copy;
}

// The drawing of case c as bare cairo calls on a 2x target: the part cut out, padded, sampled
// with filter.
void drawWithCairo(cairo_surface_t* target, const gfx::Image& image, const Case& c, cairo_filter_t filter) {
    cairo_surface_t* pixels = cairoCopy(image);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, 2, 2);
    if (c.clip) {
        cairo_rectangle(cr, c.clip->x(), c.clip->y(), c.clip->width(), c.clip->height());
        cairo_clip(cr);
    }
    if (c.group) cairo_push_group(cr);
    const double s = image.scale();
    Rect px(c.source.x() * s, c.source.y() * s, c.source.width() * s, c.source.height() * s);
    cairo_surface_t* part = cairo_surface_create_for_rectangle(pixels, px.x(), px.y(), px.width(), px.height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, px.width() / c.dest.width(), px.height() / c.dest.height());
    cairo_matrix_translate(&m, -c.dest.x(), -c.dest.y());
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, filter);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, c.dest.x(), c.dest.y(), c.dest.width(), c.dest.height());
    if (c.alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, c.alpha);
    }
    if (c.group) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
    cairo_surface_destroy(pixels);
    cairo_surface_flush(target);
}

void drawWithCanvas(gfx::Surface& target, const gfx::Image& image, const Case& c) {
    gfx::Canvas canvas(target);
    if (c.clip) canvas.clipToRect(*c.clip);
    if (c.group) canvas.pushGroup();
    canvas.setAlpha(c.alpha);
    canvas.drawImage(image, c.source, c.dest);
    if (c.group) canvas.popGroup(1);
}

// Every channel of every pixel within tolerance of cairo's.
void expectSamePixels(const gfx::Surface& ours, cairo_surface_t* theirs, int tolerance = 0) {
    auto near = [&](uint32_t p, uint32_t q) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > tolerance) return false;
        return true;
    };
    int differing = 0;
    std::string first;
    for (int y = 0; y < ours.pixelHeight(); ++y) {
        auto* a = reinterpret_cast<const uint32_t*>(ours.data() + y * ours.strideBytes());
        auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(theirs) + y * cairo_image_surface_get_stride(theirs));
        for (int x = 0; x < ours.pixelWidth(); ++x) {
            if (near(a[x], b[x])) continue;
            if (!differing++) first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    EXPECT_EQ(differing, 0) << "first at pixel " << first;
}

TEST(ImageDrawing, PixelForPixelDrawingMatchesCairosCompositing) {
    const Case cases[] = {
        {"transparent runs and lone pixels", false, {0, 0, 24, 10}, {3, 2, 24, 10}},
        {"opaque image", true, {0, 0, 10, 6}, {1.5, 4, 10, 6}},
        {"part of an image", false, {6, 1, 12, 8}, {10, 12, 12, 8}},
        {"one column stretched", false, {8.5, 0, 0.5, 10}, {2, 5, 30, 10}},
        {"one row stretched", false, {0, 2.5, 24, 0.5}, {0, 1, 24, 15}},
        {"a translucent column stretched", false, {20.5, 0, 0.5, 10}, {1, 3, 29.5, 10}},
        {"an odd width of translucent pixels", false, {16.5, 1, 6.5, 8}, {0.5, 0.5, 6.5, 8}},
        {"alpha below one", false, {0, 0, 24, 10}, {3, 2, 24, 10}, 0.5},
        {"clipped", false, {0, 0, 24, 10}, {3, 2, 24, 10}, 1, Rect(5, 3, 10, 6)},
        {"in a group under a clip", false, {0, 0, 24, 10}, {3, 2, 24, 10}, 1, Rect(4.5, 4, 20, 12), true},
        {"partly off the surface", false, {0, 0, 24, 10}, {-5, -3, 24, 10}},
        {"opaque part off the far edge", true, {2, 1, 8, 5}, {30, 20, 8, 5}},
    };
    const gfx::Image mixed = mixedImage(), opaque = opaqueImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gfx::Image& image = c.opaque ? opaque : mixed;
        gfx::Surface ours = stripedGround();
        cairo_surface_t* theirs = cairoCopy(ours);
        drawWithCanvas(ours, image, c);
        drawWithCairo(theirs, image, c, CAIRO_FILTER_NEAREST);
        expectSamePixels(ours, theirs);
        cairo_surface_destroy(theirs);
    }
}

// A scaled image drawn again at the same size is copied from the pixels its first scaling gave:
// every drawing, the first, the one that keeps them and those after, paints what cairo's filter
// does, but for rounding: cairo's own compositing paths round a filtered sample apart by one,
// and a translucent sample kept is rounded once more before it is blended.
TEST(ImageDrawing, ScaledDrawingRepeatedMatchesCairosFilter) {
    struct Scaled {
        Case drawing;
        cairo_filter_t filter;
    };
    const gfx::Image mixed1x = mixedImage().withScale(1), opaque1x = opaqueImage().withScale(1);
    const Scaled cases[] = {
        {{"a 1x image on the 2x ground", false, {0, 0, 48, 20}, {-4, 1, 48, 20}}, CAIRO_FILTER_BILINEAR},
        {{"stretched on whole pixels", true, {0, 0, 20, 12}, {2, 3, 31, 17.5}}, CAIRO_FILTER_BILINEAR},
        {{"a part enlarged", false, {10, 2, 20, 12}, {4, 4, 26, 14}}, CAIRO_FILTER_BILINEAR},
        {{"shrunk to less than half", true, {0, 0, 20, 12}, {5, 5, 4.5, 2.5}}, CAIRO_FILTER_GOOD},
        {{"clipped", false, {0, 0, 48, 20}, {0, 0, 36, 24}, 1, Rect(3, 2.5, 20, 11)}, CAIRO_FILTER_BILINEAR},
    };
    for (const Scaled& s : cases) {
        SCOPED_TRACE(s.drawing.name);
        const gfx::Image& image = s.drawing.opaque ? opaque1x : mixed1x;
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            gfx::Surface ours = stripedGround();
            cairo_surface_t* theirs = cairoCopy(ours);
            drawWithCanvas(ours, image, s.drawing);
            drawWithCairo(theirs, image, s.drawing, s.filter);
            expectSamePixels(ours, theirs, 2);
            cairo_surface_destroy(theirs);
        }
    }
}

}  // namespace
