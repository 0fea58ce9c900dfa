/*
 * Helpers that let the drawing tests judge a surface by its pixels, either counting those that
 * meet a condition or comparing two colours within a tolerance.
 */
#pragma once
#include <functional>

#include "gfx/Surface.h"

namespace test {

// Counts the pixels of a surface, inside a rectangle in points, whose straight colour passes.
inline int countPixels(const gfx::Surface& s, const gfx::Rect& points, const std::function<bool(gfx::Color)>& pass) {
    int n = 0;
    // Edges are scaled to pixels and truncated, with the far edge excluded: Rect(0, 4, 10, 6) at
    // scale 2 covers columns 0 to 19 and rows 8 to 19. The loops clamp this to the surface, so a
    // rectangle may reach past it.
    int x0 = static_cast<int>(points.minX() * s.scale()), x1 = static_cast<int>(points.maxX() * s.scale());
    int y0 = static_cast<int>(points.minY() * s.scale()), y1 = static_cast<int>(points.maxY() * s.scale());
    for (int y = std::max(0, y0); y < std::min(y1, s.pixelHeight()); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, s.pixelWidth()); ++x)
            if (pass(s.colorAt(x, y))) ++n;
    return n;
}

// Alpha must match too, and a difference equal to the tolerance still passes.
inline bool near(gfx::Color a, gfx::Color b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace test
