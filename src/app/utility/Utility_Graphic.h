#pragma once
#include <memory>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace ui {
class Image;
}

namespace orv {

class Utility_Graphic {
public:
    // An image of the rectangle's size at scale 1 with the rectangle filled; null for an empty size.
    static std::shared_ptr<ui::Image> createImageWithColor(gfx::Color color, gfx::Rect rect);
};

}  // namespace orv
