/*
 * Paints a view tree depth first into a canvas. Layout runs once for the root, then paint() calls
 * itself for the subviews, and the canvas state carries transform and clip down the tree. Each
 * level undoes its own save before it returns, so the next sibling starts again from the
 * superview's coordinates.
 */
#include "ui/Renderer.h"

#include "gfx/Canvas.h"
#include "ui/Image.h"

namespace ui {

void Renderer::render(View& root, gfx::Surface& surface) {
    root.layoutIfNeeded();
    gfx::Canvas canvas(surface);
    paint(root, canvas);
}

gfx::Surface Renderer::renderToSurface(View& root, double scale) {
    gfx::Rect f = root.frame();
    // The surface reaches to the frame's far corner, so a root of 100 x 50 at (10, 20) gets 110 x
    // 70 and its offset does not push it over the edge.
    gfx::Surface surface(gfx::Size{f.maxX(), f.maxY()}, scale);
    render(root, surface);
    return surface;
}

void Renderer::paint(const View& view, gfx::Canvas& canvas) {
    if (view.hidden()) return;
    ViewLayer layer = view.presentation();
    if (layer.alpha <= 0.001) return;
    const gfx::Rect& b = layer.bounds;
    if (b.width() < 0 || b.height() < 0) return;
    bool hasSubviews = !view.subviews().empty();

    canvas.save();
    canvas.concat(view.transformToSuperview(true));
    // Nothing of a clipped or childless view outside its bounds can show.
    if ((view.clipsToBounds() || !hasSubviews) && canvas.isClippedOut(b)) {
        canvas.restore();
        const_cast<View&>(view).clearNeedsDisplay();
        return;
    }
    // Translucent views with subviews blend as one picture so overlaps do not show through.
    bool group = layer.alpha < 1 && hasSubviews;
    if (group) canvas.pushGroup();
    else if (layer.alpha < 1) canvas.setAlpha(layer.alpha);

    double radius = view.cornerRadius();
    if (view.clipsToBounds()) {
        if (radius > 0) canvas.clipToRoundedRect(b, radius);
        else canvas.clipToRect(b);
    }
    if (!layer.backgroundColor.isClear()) {
        if (radius > 0) canvas.fillRoundedRect(b, radius, layer.backgroundColor);
        else canvas.fillRect(b, layer.backgroundColor);
    }
    // The extra save confines the rounded clip to the pattern, so draw() is not cut by it when the
    // view does not clip.
    if (const auto& pattern = view.backgroundPattern()) {
        canvas.save();
        if (radius > 0) canvas.clipToRoundedRect(b, radius);
        canvas.drawImageTiled(pattern->bitmap(), b, b.origin);
        canvas.restore();
    }
    view.draw(canvas);
    const_cast<View&>(view).clearNeedsDisplay();
    for (const auto& sub : view.subviews()) paint(*sub, canvas);

    // The group was opened after the save, so it has to close before the restore.
    if (group) canvas.popGroup(layer.alpha);
    canvas.restore();
}

}  // namespace ui
