#pragma once
#include <cstddef>
#include <cstdint>
#include <set>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "ui/View.h"

namespace testsupport {

// Distinct colours in a drawing of the view: a test pattern has many, a blank view one.
inline size_t coloursDrawn(const ui::View& view) {
    gfx::Surface surface(view.bounds().size, 1);
    surface.clear(gfx::Color::black());
    {
        gfx::Canvas canvas(surface);
        view.draw(canvas);
    }
    std::set<uint32_t> colours;
    for (int y = 0; y < surface.pixelHeight(); y += 3)
        for (int x = 0; x < surface.pixelWidth(); x += 3) colours.insert(surface.pixelAt(x, y));
    return colours.size();
}

}  // namespace testsupport
