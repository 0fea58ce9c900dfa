/*
 * Declares a path as an ordered list of elements that code drawing it can walk through elements().
 * Build calls append and return the same path, so they chain, and the static helpers start from an
 * empty one.
 */
#pragma once
#include <vector>

#include "gfx/Geometry.h"

namespace gfx {

// A shape made of lines, curves and closed figures, in points.
class Path {
public:
    enum class Op { Move, Line, Curve, Close };
    // Move and Line use p[0]; Curve has its control points in p[0] and p[1] and its end in p[2];
    // Close uses none and leaves them zero.
    struct Element {
        Op op;
        Point p[3];
    };

    Path& moveTo(Point p);
    Path& lineTo(Point p);
    Path& curveTo(Point c1, Point c2, Point end);
    Path& close();
    Path& addRect(const Rect& r);
    Path& addRoundedRect(const Rect& r, double radius);
    Path& addEllipse(const Rect& r);
    Path& addPolygon(std::initializer_list<Point> points);

    static Path rect(const Rect& r) { return Path().addRect(r); }
    static Path roundedRect(const Rect& r, double radius) { return Path().addRoundedRect(r, radius); }
    static Path ellipse(const Rect& r) { return Path().addEllipse(r); }

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }

private:
    std::vector<Element> elements_;
};

}  // namespace gfx
