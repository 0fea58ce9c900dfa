/*
 * Keeps the pixels in one cairo ARGB32 image surface inside Impl, next to the scale that turns
 * points into pixels. A surface that cairo could not create is stored as null, and size and pixel
 * reads then give 0 while image and PNG output come back empty. An Image made here may share the
 * pixels, so code that changes them calls Impl::own() first, as clear() does.
 */
#include "gfx/Surface.h"

#include <cmath>

#include "gfx/CairoBacking.h"

namespace gfx {

namespace {
// cairo hands over the PNG in pieces, so each call adds to the end of the vector passed as
// closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

// The small subtraction absorbs rounding error: a product of 20.0000000001 gives 20 pixels, while
// 20.2 still gives 21.
Surface::Surface(Size points, double scale)
    : Surface(static_cast<int>(std::ceil(points.width * scale - 1e-9)),
              static_cast<int>(std::ceil(points.height * scale - 1e-9)), scale) {}

Surface::Surface(int pixelWidth, int pixelHeight, double scale) : impl_(std::make_unique<Impl>()) {
    impl_->scale = scale > 0 ? scale : 1;
    // A zero or negative size becomes one pixel, so an empty box still yields a valid surface;
    // 32767 is the largest side cairo's image surfaces take.
    pixelWidth = std::clamp(pixelWidth, 1, 32767);
    pixelHeight = std::clamp(pixelHeight, 1, 32767);
    impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    // On failure cairo returns an error object, not null. It is released here and replaced by
    // null, which is what isValid() tests.
    if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(impl_->surface);
        impl_->surface = nullptr;
    }
}

Surface::~Surface() = default;
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;

// impl_ itself is null once the surface has been moved from.
bool Surface::isValid() const { return impl_ && impl_->surface; }
int Surface::pixelWidth() const { return isValid() ? cairo_image_surface_get_width(impl_->surface) : 0; }
int Surface::pixelHeight() const { return isValid() ? cairo_image_surface_get_height(impl_->surface) : 0; }
double Surface::scale() const { return impl_ ? impl_->scale : 1; }
Size Surface::size() const { return {pixelWidth() / scale(), pixelHeight() / scale()}; }

void Surface::Impl::own() {
    // A count above one means someone else, such as an Image, holds these pixels. They keep the
    // old ones and this surface goes on with a copy.
    if (!surface || cairo_surface_get_reference_count(surface) <= 1) return;
    cairo_surface_t* copy = copyToArgb(surface);
    cairo_surface_destroy(surface);
    surface = copy;  // without memory for a copy the surface becomes invalid, not the image changed
}

void Surface::clear(Color color) {
    // Must come before the validity check, because a failed copy leaves the surface null.
    if (impl_) impl_->own();
    if (!isValid()) return;
    cairo_t* cr = cairo_create(impl_->surface);
    // SOURCE replaces the pixels, alpha included; with the default OVER, clearing to a transparent
    // colour would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_destroy(cr);
}

uint32_t Surface::pixelAt(int x, int y) const { return isValid() ? cairoPixelAt(impl_->surface, x, y) : 0; }
Color Surface::colorAt(int x, int y) const { return straightColor(pixelAt(x, y)); }
Color Surface::colorAtPoint(Point p) const {
    // Rounds down, so at scale 2 x = 10.7 reads pixel 21, and x = -0.2 reads pixel -1, outside,
    // where a plain cast would give 0.
    return colorAt(static_cast<int>(std::floor(p.x * scale())), static_cast<int>(std::floor(p.y * scale())));
}

const uint8_t* Surface::data() const {
    if (!isValid()) return nullptr;
    cairo_surface_flush(impl_->surface);
    return cairo_image_surface_get_data(impl_->surface);
}
int Surface::strideBytes() const { return isValid() ? cairo_image_surface_get_stride(impl_->surface) : 0; }

Image Surface::image() const {
    if (!isValid()) return {};
    cairo_surface_flush(impl_->surface);
    // With no canvas open the pixels are final until the surface is drawn on again, and only
    // then copied (Impl::own): a surface drawn once for its image is never copied.
    if (*impl_->canvases == 0)
        return Image(std::make_shared<Image::Data>(cairo_surface_reference(impl_->surface), impl_->scale));
    // An open canvas could go on drawing into the shared pixels, so the snapshot needs its own
    // copy now.
    cairo_surface_t* copy = copyToArgb(impl_->surface);
    if (!copy) return {};
    return Image(std::make_shared<Image::Data>(copy, impl_->scale));
}

std::vector<uint8_t> Surface::pngData() const {
    std::vector<uint8_t> out;
    if (!isValid()) return out;
    cairo_surface_flush(impl_->surface);
    // A failed write may already have added some bytes; they are dropped so that callers see
    // empty, not half a PNG.
    if (cairo_surface_write_to_png_stream(impl_->surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
    return out;
}

bool Surface::writePng(const std::string& path) const {
    if (!isValid()) return false;
    cairo_surface_flush(impl_->surface);
    return cairo_surface_write_to_png(impl_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace gfx
