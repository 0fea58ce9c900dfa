#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"

namespace gfx {

// An offscreen ARGB32 pixel surface at a scale; a Canvas on it draws in points.
class Surface {
public:
    // pixel size = ceil(points x scale)
    Surface(Size points, double scale);
    Surface(int pixelWidth, int pixelHeight, double scale);
    ~Surface();
    Surface(Surface&&) noexcept;
    Surface& operator=(Surface&&) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool isValid() const;
    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const;
    Size size() const;  // in points

    void clear(Color color = Color::clear());

    uint32_t pixelAt(int x, int y) const;  // premultiplied ARGB32; 0 outside
    Color colorAt(int x, int y) const;     // straight colour of one pixel
    Color colorAtPoint(Point p) const;     // the pixel under a point

    // Raw rows for hosts that upload the frame (premultiplied ARGB32, native byte order).
    const uint8_t* data() const;
    int strideBytes() const;

    Image image() const;  // a snapshot; later drawing does not change it
    bool writePng(const std::string& path) const;
    std::vector<uint8_t> pngData() const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
