#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace gfx {

// A decoded bitmap: premultiplied ARGB32 pixels (one uint32_t each, alpha in the top byte) at a
// scale, so a 2x image of 40 x 40 pixels is 20 x 20 points. Copies share the pixels; an image
// never changes once made, which lets loader threads hand images to the main thread freely.
class Image {
public:
    struct Data;

    Image() = default;  // the null image
    // A transparent image of the given pixel size; null if the size is empty or absurd.
    static Image blank(int pixelWidth, int pixelHeight, double scale = 1);
    // Copies rows of premultiplied ARGB32 pixels; stride is in bytes (0 = width * 4).
    static Image fromPixels(int pixelWidth, int pixelHeight, const uint32_t* pixels, double scale = 1,
                            int strideBytes = 0);

    bool isNull() const { return !data_; }
    explicit operator bool() const { return !isNull(); }

    int pixelWidth() const;
    int pixelHeight() const;
    double scale() const;
    Size size() const;  // in points
    Image withScale(double scale) const;  // same pixels, another scale

    uint32_t pixelAt(int x, int y) const;  // premultiplied ARGB32; 0 outside
    Color colorAt(int x, int y) const;     // straight colour of one pixel

    // The insets of an image stretched by a left cap width and a top cap height: a one-point
    // middle column and row are stretched, everything else is kept. A cap of 0 stretches that
    // whole direction.
    EdgeInsets insetsForCaps(double leftCapWidth, double topCapHeight) const;

    const std::shared_ptr<Data>& data() const { return data_; }

private:
    explicit Image(std::shared_ptr<Data> data) : data_(std::move(data)) {}
    std::shared_ptr<Data> data_;
    friend class ImageCodec;
    friend class Surface;
};

}  // namespace gfx
