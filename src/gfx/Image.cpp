/*
 * Makes cairo-backed bitmaps, answers questions about their size and pixels, and works out which
 * spans of each row need painting. An image starts as a new blank surface or shares the surface of
 * another; fromPixels fills its blank one before returning it, while nothing else holds it. The
 * span table is built on first request and kept with the image's data.
 */
#include "gfx/Image.h"

#include <cstring>

#include "gfx/CairoBacking.h"

namespace gfx {

namespace {
constexpr int kMaxSide = 32767;  // cairo's own limit
}

// Returns a new surface that the caller must destroy, or nullptr when cairo can't create it. The
// source still belongs to the caller.
cairo_surface_t* copyToArgb(cairo_surface_t* source) {
    int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

const Image::Data::Runs& Image::Data::runs() const {
    // Several threads may ask for the runs of one shared image: the first builds the table, the
    // others wait and then read it.
    std::call_once(runsOnce_, [this] {
        // Short transparent gaps and short opaque stretches are blended along with their
        // neighbours (blending paints the same there): fewer, longer runs draw faster.
        constexpr int kShort = 8;
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        int stride = cairo_image_surface_get_stride(surface);
        Runs& out = runs_;
        // One entry per row plus an end mark: row y owns the runs from rowStart[y] up to, but not
        // including, rowStart[y + 1]. Equal entries mean nothing to paint.
        out.rowStart.reserve(size_t(h) + 1);
        enum Kind { Clear, Opaque, Blend };
        auto kindOf = [](uint32_t p) { return p == 0 ? Clear : (p >> 24) == 0xff ? Opaque : Blend; };
        struct Stretch {
            int begin, end;
            Kind kind;
        };
        std::vector<Stretch> stretches;  // one row's pixels, cut where their kind changes
        for (int y = 0; y < h; ++y) {
            out.rowStart.push_back(uint32_t(out.runs.size()));
            if (!data) continue;
            auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            stretches.clear();
            for (int x = 0; x < w;) {
                Kind kind = kindOf(row[x]);
                int end = x + 1;
                while (end < w && kindOf(row[end]) == kind) ++end;
                stretches.push_back({x, end, kind});
                x = end;
            }
            // A row of 20 opaque, 3 clear and 10 half-transparent pixels becomes an opaque run
            // 0..20 and a blended run 20..33: the gap is too short to skip and merges with what
            // follows.
            for (size_t i = 0; i < stretches.size(); ++i) {
                const Stretch& st = stretches[i];
                bool inner = i > 0 && i + 1 < stretches.size();
                // A clear stretch at either end of the row is dropped however short, since
                // skipping it splits no run.
                if (st.kind == Clear && (st.end - st.begin >= kShort || !inner)) continue;
                bool opaque = st.kind == Opaque && st.end - st.begin >= kShort;
                // The size test stops a run from continuing one of the row above, which may end at
                // the very x where this stretch begins.
                bool joins = out.runs.size() > out.rowStart.back() && out.runs.back().end == st.begin &&
                             out.runs.back().opaque == opaque;
                if (joins) out.runs.back().end = st.end;
                else out.runs.push_back({st.begin, st.end, opaque});
            }
        }
        out.rowStart.push_back(uint32_t(out.runs.size()));
    });
    return runs_;
}

Image Image::blank(int pixelWidth, int pixelHeight, double scale) {
    // The scale must be positive because size() divides by it.
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxSide || pixelHeight > kMaxSide || scale <= 0)
        return {};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return {};
    }
    return Image(std::make_shared<Data>(s, scale));
}

Image Image::fromPixels(int pixelWidth, int pixelHeight, const uint32_t* pixels, double scale, int strideBytes) {
    Image image = blank(pixelWidth, pixelHeight, scale);
    if (image.isNull() || !pixels) return {};
    if (strideBytes <= 0) strideBytes = pixelWidth * 4;
    cairo_surface_t* s = image.data_->surface;
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int dstStride = cairo_image_surface_get_stride(s);
    auto* src = reinterpret_cast<const unsigned char*>(pixels);
    // Copied row by row because the strides may differ; padding at the end of a source row is left
    // behind.
    for (int y = 0; y < pixelHeight; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * dstStride, src + static_cast<size_t>(y) * strideBytes,
                    static_cast<size_t>(pixelWidth) * 4);
    cairo_surface_mark_dirty(s);
    return image;
}

int Image::pixelWidth() const { return data_ ? cairo_image_surface_get_width(data_->surface) : 0; }
int Image::pixelHeight() const { return data_ ? cairo_image_surface_get_height(data_->surface) : 0; }
double Image::scale() const { return data_ ? data_->scale : 1; }
Size Image::size() const { return data_ ? Size{pixelWidth() / scale(), pixelHeight() / scale()} : Size{}; }

// The surface is shared through an added reference, but the new Data builds its own runs. A null
// image, or a scale of zero or less, gives back the same image.
Image Image::withScale(double scale) const {
    if (!data_ || scale <= 0) return *this;
    cairo_surface_t* s = cairo_surface_reference(data_->surface);
    return Image(std::make_shared<Data>(s, scale));
}

uint32_t Image::pixelAt(int x, int y) const { return data_ ? cairoPixelAt(data_->surface, x, y) : 0; }
Color Image::colorAt(int x, int y) const { return straightColor(pixelAt(x, y)); }

// For an image 20 points wide, a left cap of 9 gives left 9 and right 10, leaving 1 point to
// stretch. A cap of 20 or more is ignored, as 0 is.
EdgeInsets Image::insetsForCaps(double leftCapWidth, double topCapHeight) const {
    Size s = size();
    EdgeInsets e;
    if (leftCapWidth > 0 && leftCapWidth < s.width) {
        e.left = leftCapWidth;
        e.right = std::max(0.0, s.width - leftCapWidth - 1);
    }
    if (topCapHeight > 0 && topCapHeight < s.height) {
        e.top = topCapHeight;
        e.bottom = std::max(0.0, s.height - topCapHeight - 1);
    }
    return e;
}

}  // namespace gfx
