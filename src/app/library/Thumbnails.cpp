/*
 * Fits a picture over a target by the larger of the two side ratios, then draws it on a surface of
 * exactly that size, whose edges cut off the rest.
 */
#include "app/library/Thumbnails.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"

namespace orv {

gfx::Rect Thumbnails::drawRect(gfx::Size picture, gfx::Size target, bool alignmentCenter) {
    if (picture.width == target.width && picture.height == target.height) return {{0, 0}, target};
    double fw = target.width / picture.width, fh = target.height / picture.height;
    double scale = std::max(fw, fh);
    gfx::Size scaled{picture.width * scale, picture.height * scale};
    // A 100x200 picture for a 100x100 target has ratios 1 and 0.5, so it stays 100x200. Uncentred,
    // y is -100 * 0.25 = -25: 25 are lost at the top, 75 at the bottom.
    gfx::Point origin{0, 0};
    if (fw > fh) origin.y = (target.height - scaled.height) * (alignmentCenter ? 0.5 : 0.25);
    else if (fw < fh) origin.x = (target.width - scaled.width) * 0.5;
    return {origin, scaled};
}

gfx::Image Thumbnails::imageByScalingAndCroppingForSize(const gfx::Image& image, gfx::Size target, bool alignmentCenter) {
    if (!image || target.width <= 0 || target.height <= 0) return {};
    gfx::Size picture{double(image.pixelWidth()), double(image.pixelHeight())};
    gfx::Surface surface(target, 1);
    if (!surface.isValid()) return {};
    {
        gfx::Canvas canvas(surface);
        canvas.drawImage(image.withScale(1), drawRect(picture, target, alignmentCenter));
    }
    return surface.image();
}

}  // namespace orv
