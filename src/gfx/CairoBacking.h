#pragma once
// Private to src/gfx: the cairo objects behind Image and Surface.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "gfx/Image.h"
#include "gfx/Surface.h"

namespace gfx {

struct Image::Data {
    explicit Data(cairo_surface_t* s, double sc) : surface(s), scale(sc) {}
    ~Data() { cairo_surface_destroy(surface); }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    cairo_surface_t* surface;  // ARGB32 image surface, owned
    double scale;

    // Where each row's pixels change what they are drawn over: runs that are copied (every pixel
    // opaque) or blended, with the transparent stretches between them left out. Found on first
    // use, from any thread: the pixels are final by then, as an image never changes once made.
    struct Run {
        int32_t begin, end;  // columns [begin, end)
        bool opaque;
    };
    struct Runs {
        std::vector<uint32_t> rowStart;  // per row, its first run in runs; one more at the end
        std::vector<Run> runs;
    };
    const Runs& runs() const;

    // A part of the image resampled to a size in device pixels, for drawing it again at that
    // size by copying pixels instead of filtering each time. Only a size asked for a second time
    // is made (make builds it; a part scaled anew every frame, as in an animation, is not kept),
    // and only the last few are kept. None when not made yet.
    struct RenditionKey {
        double x, y, width, height;  // the part, in pixels
        long deviceWidth, deviceHeight;
        int filter;
        bool operator==(const RenditionKey&) const = default;
    };
    template <class Make>
    std::shared_ptr<const Data> rendition(const RenditionKey& key, Make make) const {
        std::lock_guard lock(renditionsMutex_);
        for (auto it = renditions_.begin(); it != renditions_.end(); ++it) {
            if (!(it->key == key)) continue;
            if (!it->image) it->image = make();
            return it->image;
        }
        if (renditions_.size() >= kRenditions) renditions_.erase(renditions_.begin());
        renditions_.push_back({key, nullptr});
        return nullptr;
    }

private:
    mutable std::once_flag runsOnce_;
    mutable Runs runs_;

    static constexpr size_t kRenditions = 4;
    struct Rendition {
        RenditionKey key;
        std::shared_ptr<const Data> image;
    };
    mutable std::mutex renditionsMutex_;
    mutable std::vector<Rendition> renditions_;
};

struct Surface::Impl {
    cairo_surface_t* surface = nullptr;  // owned; shared with the images taken from it
    double scale = 1;
    // Canvases open on the surface; they hold it too, so one outliving the surface stays safe.
    std::shared_ptr<int> canvases = std::make_shared<int>(0);
    ~Impl() {
        if (surface) cairo_surface_destroy(surface);
    }
    // Called before the pixels are drawn on: an image taken earlier that still holds them gets
    // to keep them, and the surface goes on with a copy.
    void own();
};

// Reads one premultiplied pixel of an ARGB32 image surface; 0 outside.
inline uint32_t cairoPixelAt(cairo_surface_t* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
        return 0;
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

inline Color straightColor(uint32_t p) {
    double a = (p >> 24) / 255.0;
    if (a <= 0) return Color::clear();
    auto ch = [&](int shift) { return std::min(1.0, ((p >> shift) & 0xff) / 255.0 / a); };
    return {ch(16), ch(8), ch(0), a};
}

// An owned copy of any cairo image surface, converted to ARGB32.
cairo_surface_t* copyToArgb(cairo_surface_t* source);

}  // namespace gfx
