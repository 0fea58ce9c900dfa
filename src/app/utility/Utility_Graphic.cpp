/*
 * Makes plain one-colour images by filling an off-screen surface at scale 1 and wrapping its
 * picture.
 */
#include "app/utility/Utility_Graphic.h"

#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "ui/Image.h"

namespace orv {

std::shared_ptr<ui::Image> Utility_Graphic::createImageWithColor(gfx::Color color, gfx::Rect rect) {
    // The negated test also refuses NaN sides, which fail every comparison.
    if (!(rect.width() >= 1 && rect.height() >= 1) || rect.width() > 16384 || rect.height() > 16384) return nullptr;
    gfx::Surface surface(gfx::Size{rect.width(), rect.height()}, 1);
    if (!surface.isValid()) return nullptr;
    {
        // The inner scope ends the canvas, whose destructor flushes cairo, before the picture is
        // read.
        gfx::Canvas canvas(surface);
        canvas.fillRect(rect, color);
    }
    return std::make_shared<ui::Image>(surface.image());
}

}  // namespace orv
