/*
 * Draws a horizontal gradient from transparent black at the left edge to 35 percent at the right,
 * in a view that takes no touches.
 */
#include "ui/DrawerShadowView.h"

#include "gfx/Canvas.h"
#include "gfx/Path.h"

namespace ui {

DrawerShadowView::DrawerShadowView() {
    setUserInteractionEnabled(false);
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
}

void DrawerShadowView::draw(gfx::Canvas& canvas) const {
    gfx::Rect b = bounds();
    gfx::Path path;
    path.addRect(b);
    canvas.fillLinearGradient(path, {b.x(), b.y()}, {b.maxX(), b.y()},
                              {{0, gfx::Color::black().withAlpha(0)}, {1, gfx::Color::black().withAlpha(0.35)}});
}

}  // namespace ui
