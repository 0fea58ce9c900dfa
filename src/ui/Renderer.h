#pragma once
#include "gfx/Surface.h"
#include "ui/View.h"

namespace gfx {
class Canvas;
}

namespace ui {

// Paints a tree of views: each view's background, corner radius and pattern, then its draw(),
// then its subviews, under its presentation transform and alpha, clipped when it clips. Hidden
// and fully transparent views and their subtrees are skipped. A view whose content changes by
// itself (a video picture) paints it in draw() and asks setNeedsDisplay() for a frame. A view
// that should rasterize keeps its drawing as a picture while nothing below it changes.
class Renderer {
public:
    // Lays the tree out, then paints root (placed by its frame) over the surface's contents.
    static void render(View& root, gfx::Surface& surface);
    // A fresh surface of root's frame size at the scale.
    static gfx::Surface renderToSurface(View& root, double scale);
    // Paints view into canvas, whose coordinates are those of view's superview.
    static void paint(const View& view, gfx::Canvas& canvas);

private:
    // Background, pattern, draw() and subviews, in view's bounds space.
    static void paintContent(const View& view, const ViewLayer& layer, gfx::Canvas& canvas);
    static bool paintKeptPicture(const View& view, const ViewLayer& layer, gfx::Canvas& canvas);
    static bool animatesBelow(const View& view);
};

}  // namespace ui
