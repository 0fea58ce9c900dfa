#pragma once
#include "gfx/Geometry.h"
#include "gfx/Image.h"

namespace orv {

// Scales a picture to cover a target size and cuts off what sticks out. A picture relatively
// taller than the target is cut centred, or keeping more of its top; a wider one always centred.
class Thumbnails {
public:
    static gfx::Image imageByScalingAndCroppingForSize(const gfx::Image& image, gfx::Size target, bool alignmentCenter);
    static gfx::Image imageByScalingAndCroppingForSize(const gfx::Image& image, gfx::Size target) {
        return imageByScalingAndCroppingForSize(image, target, false);
    }
    // Where the picture is drawn in the target canvas.
    static gfx::Rect drawRect(gfx::Size picture, gfx::Size target, bool alignmentCenter);
};

}  // namespace orv
