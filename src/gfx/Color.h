/*
 * Holds a colour as four plain doubles with ready-made values; nothing clamps the channels, so
 * callers must keep them in range.
 */
#pragma once
#include <cstdint>

namespace gfx {

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    // The ints run 0..255 but alpha runs 0..1: rgb(255, 51, 0) gives r 1, g 0.2, b 0.
    static Color rgb(int r, int g, int b, double alpha = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
    static Color white(double w = 1.0, double alpha = 1.0) { return {w, w, w, alpha}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color red() { return {1, 0, 0, 1}; }

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    bool isClear() const { return a <= 0; }
    // Exact comparison: two fully clear colours with different r, g or b are unequal.
    bool operator==(const Color&) const = default;
};

}  // namespace gfx
