#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"
#include "gfx/Path.h"
#include "gfx/TextStyle.h"

namespace gfx {

class Surface;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct GradientStop {
    double offset = 0;  // 0..1 along the gradient
    Color color;
};

// Draws on a Surface in points; the surface's scale maps them to pixels. save/restore keep the
// transform, the clip and the alpha. The alpha multiplies everything drawn (cheap, per shape);
// a group with alpha (pushGroup/popGroup) blends overlapping shapes as one.
class Canvas {
public:
    explicit Canvas(Surface& surface);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    double scale() const { return scale_; }

    void save();
    void restore();

    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& t);
    AffineTransform transform() const;  // points drawn -> points of the surface

    void clipToRect(const Rect& r);
    void clipToRoundedRect(const Rect& r, double radius);
    void clipToPath(const Path& path);
    Rect clipBounds() const;  // in current coordinates; empty when everything is clipped
    bool isClippedOut(const Rect& r) const;

    void setAlpha(double alpha);  // multiplies the current alpha; restored by restore()
    double alpha() const;
    void pushGroup();
    void popGroup(double alpha);

    void fillRect(const Rect& r, Color color);
    void strokeRect(const Rect& r, Color color, double width = 1);
    void fillRoundedRect(const Rect& r, double radius, Color color);
    void strokeRoundedRect(const Rect& r, double radius, Color color, double width = 1);
    void fillEllipse(const Rect& r, Color color);
    void strokeEllipse(const Rect& r, Color color, double width = 1);
    void drawLine(Point from, Point to, Color color, double width = 1, LineCap cap = LineCap::Butt);
    void fillPath(const Path& path, Color color);
    void strokePath(const Path& path, Color color, double width = 1, LineCap cap = LineCap::Butt,
                    LineJoin join = LineJoin::Miter);
    void fillLinearGradient(const Path& path, Point from, Point to, const std::vector<GradientStop>& stops);
    void fillLinearGradient(const Rect& r, Color top, Color bottom);  // vertical, top to bottom

    // The whole image scaled into dest.
    void drawImage(const Image& image, const Rect& dest);
    // A part of the image (in points of the image) scaled into dest.
    void drawImage(const Image& image, const Rect& source, const Rect& dest);
    // Nine parts: corners kept at their size, edges stretched along, the middle stretched both
    // ways. Insets are in points of the image (see Image::insetsForCaps).
    void drawImageStretched(const Image& image, const Rect& dest, const EdgeInsets& caps);
    // The image repeated at its own size from phase, filling dest.
    void drawImageTiled(const Image& image, const Rect& dest, Point phase = {});

    // Lines start at the top of the box; see TextLayout for the metrics. Returns the size used.
    Size drawText(const std::string& text, const Rect& box, const TextStyle& style);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    double scale_ = 1;
};

}  // namespace gfx
