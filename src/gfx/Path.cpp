/*
 * Records shapes as a list of move, line, curve and close elements. The four basic calls append
 * one element each and return the path for chaining; the shape helpers are written in terms of
 * them and add a closed figure to whatever is already there.
 */
#include "gfx/Path.h"

#include <cmath>

namespace gfx {

Path& Path::moveTo(Point p) {
    elements_.push_back({Op::Move, {p, {}, {}}});
    return *this;
}
Path& Path::lineTo(Point p) {
    elements_.push_back({Op::Line, {p, {}, {}}});
    return *this;
}
Path& Path::curveTo(Point c1, Point c2, Point end) {
    elements_.push_back({Op::Curve, {c1, c2, end}});
    return *this;
}
Path& Path::close() {
    elements_.push_back({Op::Close, {}});
    return *this;
}
Path& Path::addRect(const Rect& r) {
    return moveTo({r.minX(), r.minY()}).lineTo({r.maxX(), r.minY()}).lineTo({r.maxX(), r.maxY()})
        .lineTo({r.minX(), r.maxY()}).close();
}

// Quarter circles as cubic curves; k is the usual control-point distance factor.
Path& Path::addRoundedRect(const Rect& r, double radius) {
    // The radius is held to half the shorter side so that opposite corners cannot overlap: a 30 x
    // 20 rectangle with radius 50 gets 10, which makes its short ends half circles.
    double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (rad <= 0) return addRect(r);
    constexpr double k = 0.5522847498;
    // c is the distance from the corner to a control point. For rad = 10 it is about 4.48, which
    // puts the control point about 5.52 from the end of the arc.
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY(), c = rad * (1 - k);
    moveTo({x0 + rad, y0});
    lineTo({x1 - rad, y0});
    curveTo({x1 - c, y0}, {x1, y0 + c}, {x1, y0 + rad});
    lineTo({x1, y1 - rad});
    curveTo({x1, y1 - c}, {x1 - c, y1}, {x1 - rad, y1});
    lineTo({x0 + rad, y1});
    curveTo({x0 + c, y1}, {x0, y1 - c}, {x0, y1 - rad});
    lineTo({x0, y0 + rad});
    curveTo({x0, y0 + c}, {x0 + c, y0}, {x0 + rad, y0});
    return close();
}

Path& Path::addEllipse(const Rect& r) {
    constexpr double k = 0.5522847498;
    double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    // Starts at the right end and goes by way of maxY, which for a rectangle of positive size is
    // the same direction as addRect().
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ry * k}, {cx + rx * k, cy + ry}, {cx, cy + ry});
    curveTo({cx - rx * k, cy + ry}, {cx - rx, cy + ry * k}, {cx - rx, cy});
    curveTo({cx - rx, cy - ry * k}, {cx - rx * k, cy - ry}, {cx, cy - ry});
    curveTo({cx + rx * k, cy - ry}, {cx + rx, cy - ry * k}, {cx + rx, cy});
    return close();
}

Path& Path::addPolygon(std::initializer_list<Point> points) {
    bool first = true;
    for (Point p : points) {
        if (first) moveTo(p); else lineTo(p);
        first = false;
    }
    // An empty list adds nothing, not even a stray close.
    if (!first) close();
    return *this;
}

}  // namespace gfx
