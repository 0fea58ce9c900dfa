#include "ui/Renderer.h"

#include <cmath>
#include <optional>

#include "gfx/Canvas.h"
#include "ui/Image.h"

namespace ui {

namespace {

bool whole(double v) { return std::abs(v - std::round(v)) < 1e-6; }

// Where view and everything below it draw, in view's bounds space: its bounds and the frames of
// the subviews shown (a row's text may reach above the row). None below a turned view, whose
// drawing a picture of this size might not hold.
std::optional<gfx::Rect> extentOf(const View& view, gfx::Rect bounds) {
    gfx::Rect extent = bounds;
    for (const auto& sub : view.subviews()) {
        if (sub->hidden() || sub->model().alpha <= 0.001) continue;
        if (!sub->transform().isIdentity()) return std::nullopt;
        auto inner = extentOf(*sub, sub->bounds());
        if (!inner) return std::nullopt;
        extent = extent.unionWith(sub->transformToSuperview().apply(*inner));
    }
    return extent;
}

}  // namespace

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
    if (view.shouldRasterize() && paintKeptPicture(view, layer, canvas)) {
        canvas.restore();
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
    paintContent(view, layer, canvas);

    if (group) canvas.popGroup(layer.alpha);
    canvas.restore();
}

void Renderer::paintContent(const View& view, const ViewLayer& layer, gfx::Canvas& canvas) {
    const gfx::Rect& b = layer.bounds;
    double radius = view.cornerRadius();
    if (!layer.backgroundColor.isClear()) {
        if (radius > 0) canvas.fillRoundedRect(b, radius, layer.backgroundColor);
        else canvas.fillRect(b, layer.backgroundColor);
    }
    if (const auto& pattern = view.backgroundPattern()) {
        canvas.save();
        if (radius > 0) canvas.clipToRoundedRect(b, radius);
        canvas.drawImageTiled(pattern->bitmap(), b, b.origin);
        canvas.restore();
    }
    view.draw(canvas);
    const_cast<View&>(view).clearNeedsDisplay();
    for (const auto& sub : view.subviews()) paint(*sub, canvas);
}

bool Renderer::animatesBelow(const View& view) {
    if (!view.animations_.empty()) return true;
    for (const auto& sub : view.subviews())
        if (animatesBelow(*sub)) return true;
    return false;
}

// A view drawn onto whole pixels paints the same into a picture of its own as onto the frame
// (an opaque one the very same pixels, a translucent one but for rounding where it blends), so
// the picture kept from an earlier frame is copied instead. While anything in it animates, the
// drawn values move without setters, so nothing is kept.
bool Renderer::paintKeptPicture(const View& view, const ViewLayer& layer, gfx::Canvas& canvas) {
    const gfx::Rect& b = layer.bounds;
    if (animatesBelow(view) || layer.alpha < 1 || canvas.alpha() < 1 || view.cornerRadius() > 0 || b.isEmpty())
        return false;
    gfx::AffineTransform t = canvas.transform();
    double s = canvas.scale();
    gfx::Point origin = t.apply(b.origin);
    if (t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1 || !whole(origin.x * s) || !whole(origin.y * s)) return false;
    if (!view.raster_ || view.raster_.scale() != s) {
        auto extent = extentOf(view, b);
        if (!extent) return false;
        // Out to whole pixels from the view's own, which lie on whole pixels of the frame.
        double x0 = std::floor((extent->minX() - b.x()) * s + 1e-6), y0 = std::floor((extent->minY() - b.y()) * s + 1e-6);
        double x1 = std::ceil((extent->maxX() - b.x()) * s - 1e-6), y1 = std::ceil((extent->maxY() - b.y()) * s - 1e-6);
        gfx::Rect area{b.x() + x0 / s, b.y() + y0 / s, (x1 - x0) / s, (y1 - y0) / s};
        gfx::Surface picture(area.size, s);
        if (!picture.isValid()) return false;
        {
            gfx::Canvas onPicture(picture);
            onPicture.translate(-area.x(), -area.y());
            paintContent(view, layer, onPicture);
        }
        view.raster_ = picture.image();
        view.rasterOrigin_ = area.origin;
    }
    canvas.drawImage(view.raster_, {view.rasterOrigin_, view.raster_.size()});
    return true;
}

}  // namespace ui
