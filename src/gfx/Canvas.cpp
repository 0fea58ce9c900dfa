#include "gfx/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/CairoBacking.h"
#include "gfx/Surface.h"
#include "gfx/TextEngine.h"

namespace gfx {

namespace {

// Fills dest with the pattern at the canvas's alpha.
void paintPattern(cairo_t* cr, cairo_pattern_t* pattern, const Rect& dest, double alpha) {
    cairo_save(cr);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, dest.x(), dest.y(), dest.width(), dest.height());
    // cairo_fill takes no opacity, so a faded pattern is painted through a clip instead. The
    // surrounding save and restore remove that clip and the source again.
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// Whether every device pixel of dest takes exactly one source pixel, so that nearest sampling
// paints what bilinear would, on pixman's fast paths: along each axis the part is either drawn
// at its own size onto whole device pixels, or a single pixel stretched (the middle of a
// stretchable image). Only under a plain translation and scale: a turned or skewed canvas keeps
// its filtering.
bool samplesWholePixels(cairo_t* cr, const Rect& px, const Rect& dest) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return false;
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    auto axis = [&](double pixels, double start, double length, double scale, double offset) {
        if (pixels == 1) return true;
        double from = start * scale + offset, to = (start + length) * scale + offset;
        return whole(from) && whole(to) && std::abs((to - from) - pixels) < 1e-6;
    };
    return axis(px.width(), dest.x(), dest.width(), m.xx, m.x0) && axis(px.height(), dest.y(), dest.height(), m.yy, m.y0);
}

// x * a / 255 rounded, for the two channels held in the 0x00ff00ff lanes of x, with the
// compositor's own rounding: pixels blended here come out as cairo blends them.
inline uint32_t mulLanes(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a + 0x800080u;
    return ((t + ((t >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
}

// x + y in the 0x00ff00ff lanes, each held at 255.
inline uint32_t addLanes(uint32_t x, uint32_t y) {
    uint32_t t = x + y;
    t |= 0x10000100u - ((t >> 8) & 0xff00ffu);
    return t & 0xff00ffu;
}

// A premultiplied pixel over another.
inline uint32_t over(uint32_t src, uint32_t dst) {
    uint32_t rest = 255 - (src >> 24);
    uint32_t rb = addLanes(mulLanes(dst, rest), src & 0xff00ffu);
    uint32_t ag = addLanes(mulLanes(dst >> 8, rest), (src >> 8) & 0xff00ffu);
    return rb | (ag << 8);
}

// Each of count pixels of src over the pixel of dst at the same index; a src that does not
// advance (step 0) is one pixel over them all.
void blendRow(const uint32_t* src, int step, uint32_t* dst, long count) {
    long i = 0;
#if defined(__SSE2__)
    // Four at a time in 16-bit lanes, with the same rounding: (t * 0x101) >> 16 is what
    // (t + (t >> 8)) >> 8 gives for every t the products reach.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), spread = _mm_set1_epi16(0x101),
                  full = _mm_set1_epi16(0xff);
    auto scaled = [&](__m128i d, __m128i s) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(d, _mm_xor_si128(a, full)), half), spread);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i s = step ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)) : _mm_set1_epi32(int(*src));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i low = scaled(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        __m128i high = scaled(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(s, _mm_packus_epi16(low, high)));
    }
#endif
    for (; i < count; ++i) dst[i] = over(src[i * step], dst[i]);
}

// v as a whole number, when it is one.
bool wholeNumber(double v, long& out) {
    double r = std::round(v);
    if (std::abs(v - r) > 1e-6) return false;
    out = long(r);
    return true;
}

struct Box {
    long x0, y0, x1, y1;
};

// How user space maps onto the pixels of the image surface drawn on.
struct DeviceMapping {
    cairo_surface_t* target;
    cairo_matrix_t m;
    double offsetX, offsetY, scaleX, scaleY;
    double x(double v) const { return (v * m.xx + m.x0) * scaleX + offsetX; }
    double y(double v) const { return (v * m.yy + m.y0) * scaleY + offsetY; }
    // r in device pixels, when all its edges lie on whole pixels.
    bool box(const Rect& r, Box& out) const {
        return wholeNumber(x(r.minX()), out.x0) && wholeNumber(x(r.maxX()), out.x1) && wholeNumber(y(r.minY()), out.y0) &&
               wholeNumber(y(r.maxY()), out.y1);
    }
};

// The mapping, where it is a plain translation and scale onto an ARGB32 image; false otherwise.
bool deviceMapping(cairo_t* cr, DeviceMapping& out) {
    out.target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(out.target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(out.target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_get_matrix(cr, &out.m);
    if (out.m.xy != 0 || out.m.yx != 0 || out.m.xx <= 0 || out.m.yy <= 0) return false;
    cairo_surface_get_device_offset(out.target, &out.offsetX, &out.offsetY);
    cairo_surface_get_device_scale(out.target, &out.scaleX, &out.scaleY);
    return true;
}

// Paints the part px of an image into dest by writing the target's pixels (through device, a
// mapping deviceMapping found), where that paints what cairo's compositing would at a fraction of
// its cost per call: every device pixel of dest takes exactly one source pixel (px at its own
// size, or one row or column of it stretched), dest lies on whole device pixels, the canvas is not
// translucent, and the clip is whole device pixels. Transparent runs of the image are skipped and opaque ones copied.
// Returns false, having drawn nothing, where any of that does not hold.
bool blitWholePixels(cairo_t* cr, const DeviceMapping& device, bool clipped, const Image::Data& image, const Rect& px,
                     const Rect& dest) {
    cairo_surface_t* target = device.target;
    Box to, from;
    if (!device.box(dest, to) || !wholeNumber(px.minX(), from.x0) || !wholeNumber(px.maxX(), from.x1) ||
        !wholeNumber(px.minY(), from.y0) || !wholeNumber(px.maxY(), from.y1))
        return false;
    bool stretchX = from.x1 - from.x0 == 1, stretchY = from.y1 - from.y0 == 1;
    if ((!stretchX && to.x1 - to.x0 != from.x1 - from.x0) || (!stretchY && to.y1 - to.y0 != from.y1 - from.y0))
        return false;

    cairo_surface_flush(target);
    unsigned char* pixels = cairo_image_surface_get_data(target);
    const long width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const size_t stride = size_t(cairo_image_surface_get_stride(target));
    if (!pixels) return false;
    std::vector<Box> boxes;
    if (!clipped) {
        boxes.push_back({0, 0, width, height});
    } else {
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
        bool representable = list->status == CAIRO_STATUS_SUCCESS;
        for (int i = 0; representable && i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            Box b;
            representable = device.box(Rect(r.x, r.y, r.width, r.height), b);
            boxes.push_back(b);
        }
        cairo_rectangle_list_destroy(list);
        if (!representable) return false;
    }

    cairo_surface_t* source = image.surface;
    cairo_surface_flush(source);
    const unsigned char* sourcePixels = cairo_image_surface_get_data(source);
    const size_t sourceStride = size_t(cairo_image_surface_get_stride(source));
    const Image::Data::Runs& runs = image.runs();
    for (Box b : boxes) {
        b.x0 = std::max({b.x0, to.x0, 0L}), b.x1 = std::min({b.x1, to.x1, width});
        b.y0 = std::max({b.y0, to.y0, 0L}), b.y1 = std::min({b.y1, to.y1, height});
        if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;
        for (long y = b.y0; y < b.y1; ++y) {
            long sy = stretchY ? from.y0 : from.y0 + (y - to.y0);
            auto* in = reinterpret_cast<const uint32_t*>(sourcePixels + size_t(sy) * sourceStride);
            auto* out = reinterpret_cast<uint32_t*>(pixels + size_t(y) * stride);
            if (stretchX) {
                uint32_t p = in[from.x0];
                if (p == 0) continue;
                if (p >> 24 == 0xff) std::fill(out + b.x0, out + b.x1, p);
                else blendRow(&p, 0, out + b.x0, b.x1 - b.x0);
                continue;
            }
            // Source columns [first, last) land on device columns from b.x0 on.
            long first = from.x0 + (b.x0 - to.x0), last = first + (b.x1 - b.x0), shift = to.x0 - from.x0;
            for (uint32_t r = runs.rowStart[size_t(sy)]; r < runs.rowStart[size_t(sy) + 1]; ++r) {
                const Image::Data::Run& run = runs.runs[r];
                long a = std::max<long>(run.begin, first), e = std::min<long>(run.end, last);
                if (a >= e) continue;
                if (run.opaque) std::memcpy(out + a + shift, in + a, size_t(e - a) * 4);
                else blendRow(in + a, 1, out + a + shift, e - a);
            }
        }
    }
    cairo_surface_mark_dirty(target);
    return true;
}

// The part px of an image as a pattern that pads past its edges. A part is cut out as its own
// surface so scaling never samples the neighbouring parts.
cairo_pattern_t* partPattern(const Image::Data& image, const Rect& px, cairo_filter_t filter) {
    bool whole = px == Rect(0, 0, cairo_image_surface_get_width(image.surface), cairo_image_surface_get_height(image.surface));
    cairo_surface_t* src = whole ? cairo_surface_reference(image.surface)
                                 : cairo_surface_create_for_rectangle(image.surface, px.x(), px.y(), px.width(), px.height());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src);
    cairo_surface_destroy(src);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, filter);
    return pattern;
}

// Larger renditions are not kept: a picture that big is rarely drawn twice at one size.
constexpr long kLargestRendition = 1L << 20;

// The part px scaled to width x height pixels, each sampled where the canvas would sample it
// when drawing the part onto that many whole device pixels.
std::shared_ptr<const Image::Data> resampled(const Image::Data& image, const Rect& px, long width, long height,
                                             cairo_filter_t filter) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_pattern_t* pattern = partPattern(image, px, filter);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, px.width() / double(width), px.height() / double(height));
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return std::make_shared<const Image::Data>(out, 1.0);
}

}  // namespace

struct Canvas::Impl {
    cairo_t* cr = nullptr;
    double alpha = 1;
    bool clipped = false;  // whether any clip is set: without one the whole target shows
    struct State {
        double alpha;
        bool clipped;
    };
    std::vector<State> saved;
    std::shared_ptr<int> openOn;  // the count of canvases open on the surface drawn on

    ~Impl() {
        if (cr) cairo_destroy(cr);
    }
    // The alpha is baked in here, so this must run after any setAlpha that should count for the
    // shape.
    void source(Color c) const { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }
    void path(const Path& p) const {
        // Drops any path left over, which would otherwise be filled or stroked along with the new
        // one.
        cairo_new_path(cr);
        for (const auto& e : p.elements()) {
            switch (e.op) {
            case Path::Op::Move: cairo_move_to(cr, e.p[0].x, e.p[0].y); break;
            case Path::Op::Line: cairo_line_to(cr, e.p[0].x, e.p[0].y); break;
            case Path::Op::Curve:
                cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
                break;
            case Path::Op::Close: cairo_close_path(cr); break;
            }
        }
    }
    void stroke(double width, LineCap cap = LineCap::Butt, LineJoin join = LineJoin::Miter) const {
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                               : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                        : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                          : CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
};

Canvas::Canvas(Surface& surface) : impl_(std::make_unique<Impl>()), scale_(surface.scale()) {
    if (surface.isValid()) {
        surface.impl()->own();
        impl_->openOn = surface.impl()->canvases;
        ++*impl_->openOn;
    }
    cairo_surface_t* target = surface.isValid() ? surface.impl()->surface : nullptr;
    if (!target) {
        // Drawing on a failed surface goes nowhere rather than crashing.
        target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        impl_->cr = cairo_create(target);
        cairo_surface_destroy(target);
    } else {
        impl_->cr = cairo_create(target);
    }
    cairo_scale(impl_->cr, scale_, scale_);
}

Canvas::~Canvas() {
    if (impl_->cr) cairo_surface_flush(cairo_get_target(impl_->cr));
    if (impl_->openOn) --*impl_->openOn;
}

void Canvas::save() {
    cairo_save(impl_->cr);
    impl_->saved.push_back({impl_->alpha, impl_->clipped});
}

void Canvas::restore() {
    if (impl_->saved.empty()) return;  // unbalanced restore would pop cairo's base state
    cairo_restore(impl_->cr);
    impl_->alpha = impl_->saved.back().alpha;
    impl_->clipped = impl_->saved.back().clipped;
    impl_->saved.pop_back();
}

void Canvas::translate(double dx, double dy) { cairo_translate(impl_->cr, dx, dy); }
// A flattened transform (a view scaled to zero while it animates in) would put cairo into an
// error state that lasts past restore() and blanks the rest of the frame; such drawing is
// invisible anyway, so it is dropped until the matching restore().
void Canvas::scaleBy(double sx, double sy) {
    if (std::fabs(sx * sy) < 1e-12) {
        // setAlpha only multiplies, so it cannot lift this 0 again. A group opened now starts at
        // 1, but popGroup multiplies its result by the saved 0.
        impl_->alpha = 0;
        return;
    }
    cairo_scale(impl_->cr, sx, sy);
}
void Canvas::rotate(double radians) { cairo_rotate(impl_->cr, radians); }

void Canvas::concat(const AffineTransform& t) {
    // A determinant of 0 means the matrix has no inverse, which cairo refuses. Unlike a flat
    // scale, this also catches skews that fold the plane onto a line.
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12) {
        impl_->alpha = 0;
        return;
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // The new transform is applied to points first and the existing one after it, so nested
    // transforms work in the outer one's coordinates.
    cairo_transform(impl_->cr, &m);
}

AffineTransform Canvas::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(impl_->cr, &m);
    AffineTransform ctm{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    // Takes the surface's scale out again, so a fresh canvas reports the identity at any scale.
    return ctm.concat(AffineTransform::scale(1 / scale_, 1 / scale_));
}

void Canvas::clipToRect(const Rect& r) {
    cairo_rectangle(impl_->cr, r.x(), r.y(), r.width(), r.height());
    cairo_clip(impl_->cr);
    impl_->clipped = true;
}

void Canvas::clipToRoundedRect(const Rect& r, double radius) { clipToPath(Path::roundedRect(r, radius)); }

void Canvas::clipToPath(const Path& path) {
    impl_->path(path);
    cairo_clip(impl_->cr);
    impl_->clipped = true;
}

Rect Canvas::clipBounds() const {
    double x0, y0, x1, y1;
    // The extents come back in current units, after any transform, and they are a bounding box,
    // not the exact shape.
    cairo_clip_extents(impl_->cr, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Can miss something hidden by a rounded corner, because only the clip's bounding box is tested.
// It suits skipping work, not exact hit tests.
bool Canvas::isClippedOut(const Rect& r) const { return clipBounds().intersection(r).isEmpty(); }

// Multiplies into the current value: 0.5 set twice gives 0.25. Going back up takes a restore.
void Canvas::setAlpha(double alpha) { impl_->alpha *= std::clamp(alpha, 0.0, 1.0); }
double Canvas::alpha() const { return impl_->alpha; }

void Canvas::pushGroup() {
    impl_->saved.push_back({impl_->alpha, impl_->clipped});
    impl_->alpha = 1;
    cairo_push_group(impl_->cr);
}

void Canvas::popGroup(double alpha) {
    if (impl_->saved.empty()) return;
    cairo_pop_group_to_source(impl_->cr);
    impl_->alpha = impl_->saved.back().alpha;
    impl_->clipped = impl_->saved.back().clipped;
    impl_->saved.pop_back();
    cairo_paint_with_alpha(impl_->cr, std::clamp(alpha, 0.0, 1.0) * impl_->alpha);
}

void Canvas::fillRect(const Rect& r, Color color) {
    if (color.isClear() || impl_->alpha <= 0) return;
    impl_->source(color);
    cairo_rectangle(impl_->cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(impl_->cr);
}

// The line is centred on the edge, so a width of 2 reaches 1 unit outside the rectangle.
void Canvas::strokeRect(const Rect& r, Color color, double width) { strokePath(Path::rect(r), color, width); }

void Canvas::fillRoundedRect(const Rect& r, double radius, Color color) {
    fillPath(Path::roundedRect(r, radius), color);
}

void Canvas::strokeRoundedRect(const Rect& r, double radius, Color color, double width) {
    strokePath(Path::roundedRect(r, radius), color, width);
}

void Canvas::fillEllipse(const Rect& r, Color color) { fillPath(Path::ellipse(r), color); }
void Canvas::strokeEllipse(const Rect& r, Color color, double width) { strokePath(Path::ellipse(r), color, width); }

void Canvas::drawLine(Point from, Point to, Color color, double width, LineCap cap) {
    strokePath(Path().moveTo(from).lineTo(to), color, width, cap);
}

void Canvas::fillPath(const Path& path, Color color) {
    if (color.isClear() || impl_->alpha <= 0) return;
    impl_->source(color);
    impl_->path(path);
    cairo_fill(impl_->cr);
}

void Canvas::strokePath(const Path& path, Color color, double width, LineCap cap, LineJoin join) {
    if (color.isClear() || width <= 0 || impl_->alpha <= 0) return;
    impl_->source(color);
    impl_->path(path);
    impl_->stroke(width, cap, join);
}

void Canvas::fillLinearGradient(const Path& path, Point from, Point to, const std::vector<GradientStop>& stops) {
    if (impl_->alpha <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    // source() handles plain colours only, so the alpha has to go into every stop.
    for (const auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.color.r, s.color.g, s.color.b, s.color.a * impl_->alpha);
    cairo_set_source(impl_->cr, p);
    impl_->path(path);
    // Beyond from and to, the nearest end colour continues, which is cairo's default for
    // gradients.
    cairo_fill(impl_->cr);
    // The context keeps its own reference while the pattern is its source, so this only gives up
    // ours.
    cairo_pattern_destroy(p);
}

void Canvas::fillLinearGradient(const Rect& r, Color top, Color bottom) {
    fillLinearGradient(Path::rect(r), {r.x(), r.minY()}, {r.x(), r.maxY()}, {{0, top}, {1, bottom}});
}

void Canvas::drawImage(const Image& image, const Rect& dest) {
    if (image.isNull()) return;
    drawImage(image, Rect({0, 0}, image.size()), dest);
}

void Canvas::drawImage(const Image& image, const Rect& source, const Rect& dest) {
    if (image.isNull() || source.isEmpty() || dest.isEmpty() || impl_->alpha <= 0) return;
    cairo_t* cr = impl_->cr;
    double s = image.scale();
    Rect px(source.x() * s, source.y() * s, source.width() * s, source.height() * s);
    px = px.intersection(Rect(0, 0, image.pixelWidth(), image.pixelHeight()));
    if (px.isEmpty()) return;

    if (px.width() == 1 && px.height() == 1 && samplesWholePixels(cr, px, dest)) {
        // One pixel over the whole rectangle (the middle of a stretched image): a plain fill of
        // its colour paints the same, without a pattern.
        Color c = image.colorAt(int(px.x()), int(px.y()));
        cairo_save(cr);
        impl_->source(c);
        cairo_rectangle(cr, dest.x(), dest.y(), dest.width(), dest.height());
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Pixels are written straight into the target only at full alpha, on a plain image target.
    DeviceMapping device;
    bool writable = impl_->alpha >= 1 && deviceMapping(cr, device);
    if (writable && blitWholePixels(cr, device, impl_->clipped, *image.data(), px, dest)) return;
    double shrink = std::max(px.width() / (dest.width() * scale_), px.height() / (dest.height() * scale_));
    cairo_filter_t filter = shrink > 2 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;
    if (samplesWholePixels(cr, px, dest)) filter = CAIRO_FILTER_NEAREST;

    // Scaled onto whole device pixels: the same scaling again (a bar's picture in every frame)
    // copies the pixels it gave the last time.
    Box to;
    if (writable && filter != CAIRO_FILTER_NEAREST && device.box(dest, to)) {
        long width = to.x1 - to.x0, height = to.y1 - to.y0;
        if (width > 0 && height > 0 && width * height <= kLargestRendition) {
            Image::Data::RenditionKey key{px.x(), px.y(), px.width(), px.height(), width, height, int(filter)};
            auto rendition = image.data()->rendition(key, [&] { return resampled(*image.data(), px, width, height, filter); });
            if (rendition &&
                blitWholePixels(cr, device, impl_->clipped, *rendition, Rect(0, 0, double(width), double(height)), dest))
                return;
        }
    }

    cairo_pattern_t* pattern = partPattern(*image.data(), px, filter);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, 0, 0);
    cairo_matrix_scale(&m, px.width() / dest.width(), px.height() / dest.height());
    cairo_matrix_translate(&m, -dest.x(), -dest.y());
    cairo_pattern_set_matrix(pattern, &m);
    paintPattern(cr, pattern, dest, impl_->alpha);
    cairo_pattern_destroy(pattern);
}

void Canvas::drawImageStretched(const Image& image, const Rect& dest, const EdgeInsets& caps) {
    if (image.isNull() || dest.isEmpty()) return;
    Size size = image.size();
    // Stretched to its own size, the parts lie as they do in the image: one draw paints them all.
    if (std::abs(dest.width() - size.width) < 1e-9 && std::abs(dest.height() - size.height) < 1e-9) {
        drawImage(image, dest);
        return;
    }
    double onePixel = 1 / image.scale();
    // Split one axis into three spans of source and destination. Caps that do not fit the
    // destination shrink together; a middle of no width borrows the pixel next to the first cap.
    auto spans = [&](double total, double a, double b, double destStart, double destLength,
                     double (&from)[3], double (&to)[3], double (&dst)[4]) {
        a = std::clamp(a, 0.0, total);
        b = std::clamp(b, 0.0, total - a);
        double da = a, db = b;
        if (a + b > destLength && a + b > 0) {
            da = a * destLength / (a + b);
            db = destLength - da;
        }
        // Round inner edges to whole device pixels so neighbouring parts meet without a seam.
        auto snap = [&](double v) { return std::round(v * scale_) / scale_; };
        from[0] = 0, to[0] = a;
        from[1] = a, to[1] = total - b;
        from[2] = total - b, to[2] = total;
        if (to[1] <= from[1]) {
            from[1] = std::min(a, total - onePixel);
            to[1] = from[1] + onePixel;
        } else if (to[1] - from[1] <= 1 + 1e-9 && destLength - da - db > to[1] - from[1]) {
            // A one-point middle (two pixels of a @2x image) repeats one colour: stretching a
            // single pixel of it paints the same and lets the canvas sample without filtering.
            to[1] = from[1] + onePixel;
        }
        dst[0] = destStart, dst[1] = snap(destStart + da), dst[2] = snap(destStart + destLength - db);
        dst[3] = destStart + destLength;
        if (dst[2] < dst[1]) dst[2] = dst[1];
    };
    double sx0[3], sx1[3], dx[4], sy0[3], sy1[3], dy[4];
    spans(size.width, caps.left, caps.right, dest.x(), dest.width(), sx0, sx1, dx);
    spans(size.height, caps.top, caps.bottom, dest.y(), dest.height(), sy0, sy1, dy);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect s(sx0[col], sy0[row], sx1[col] - sx0[col], sy1[row] - sy0[row]);
            Rect d(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            if (s.isEmpty() || d.isEmpty()) continue;
            drawImage(image, s, d);
        }
    }
}

void Canvas::drawImageTiled(const Image& image, const Rect& dest, Point phase) {
    if (image.isNull() || dest.isEmpty() || impl_->alpha <= 0) return;
    cairo_t* cr = impl_->cr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.data()->surface);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, image.scale(), image.scale());
    // A tile's corner lands on phase, not on dest's corner, so neighbouring areas drawn with the
    // same phase continue one pattern.
    cairo_matrix_translate(&m, -phase.x, -phase.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    paintPattern(cr, pattern, dest, impl_->alpha);
    cairo_pattern_destroy(pattern);
}

Size Canvas::drawText(const std::string& text, const Rect& box, const TextStyle& style) {
    if (text.empty()) return {};
    const Font& font = style.font;
    double lineHeight = font.lineHeight();
    int limit = TextEngine::lineLimit(font, box.height(), style.numberOfLines);
    auto laid = TextEngine::current().layout(text, font, box.width(), style.lineBreakMode, limit);
    // Subtracting 1e-6 before rounding up keeps a width of 50.0000001 at 50 instead of 51.
    Size used{std::ceil(laid->width - 1e-6), laid->lines.size() * lineHeight};
    // Comes after the layout so that invisible text still reports the size it takes up.
    if (impl_->alpha <= 0) return used;

    cairo_t* cr = impl_->cr;
    bool clip = style.lineBreakMode == LineBreakMode::Clip && box.width() > 0;
    if (clip) {
        cairo_save(cr);
        // Only the sides cut the text: the clip grows to the text's full height when the box is
        // lower.
        cairo_rectangle(cr, box.x(), box.y(), box.width(), std::max(box.height(), used.height));
        cairo_clip(cr);
    }
    // Long texts in scrolling views are mostly outside the clip: skip those lines.
    double clipTop, clipBottom, unused;
    // Read after the clip above, so that it counts here too.
    cairo_clip_extents(cr, &unused, &clipTop, &unused, &clipBottom);
    auto drawLines = [&](Color color, double ox, double oy) {
        impl_->source(color);
        double top = box.y() + oy;
        for (const auto& line : laid->lines) {
            // A line partly in view is still drawn, and a skipped one must advance top or the
            // later lines would move up.
            if (top + lineHeight < clipTop || top > clipBottom) {
                top += lineHeight;
                continue;
            }
            double x = box.x() - line.x;
            if (box.width() > 0 && std::isfinite(box.width())) {
                if (style.alignment == TextAlignment::Center) x += (box.width() - line.width) / 2;
                if (style.alignment == TextAlignment::Right) x += box.width() - line.width;
            }
            // Pango draws from the left end of the baseline, not from the line's top.
            cairo_move_to(cr, x + ox, top + line.baselineOffset);
            pango_cairo_show_layout_line(cr, line.line);
            top += lineHeight;
        }
    };
    // The shadow goes first so the text covers it.
    if (style.shadow && !style.shadow->color.isClear())
        drawLines(style.shadow->color, style.shadow->offset.width, style.shadow->offset.height);
    if (!style.color.isClear()) drawLines(style.color, 0, 0);
    if (clip) cairo_restore(cr);
    return used;
}

}  // namespace gfx
