#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Geometry.h"
#include "gfx/Image.h"

namespace gfx {
class Canvas;
}

namespace ui {

// A bitmap as screens use it: sized in points, found by resource name, optionally stretchable.
// Images never change once made; the stretch variants are new images sharing the pixels.
class Image {
public:
    explicit Image(gfx::Image bitmap) : bitmap_(std::move(bitmap)) {}

    // A resource by name, with or without ".png": on a scale-2 screen "name@2x.png" is taken
    // first, then "name.png" (or the other way round at scale 1). Names carry their own variants
    // ("Background5" is a different resource from "Background"). Null when nothing decodes.
    static std::shared_ptr<Image> named(const std::string& name);
    static std::shared_ptr<Image> withContentsOfFile(const std::string& path);
    static std::shared_ptr<Image> withData(const std::string& bytes, double scale = 1);

    gfx::Size size() const { return bitmap_.size(); }
    double scale() const { return bitmap_.scale(); }
    const gfx::Image& bitmap() const { return bitmap_; }

    // Stretches the one-point column after the left cap and the row after the top cap (a cap of 0
    // stretches that whole direction).
    std::shared_ptr<Image> stretchableImageWithLeftCapWidth(double leftCapWidth, double topCapHeight) const;
    std::shared_ptr<Image> resizableImageWithCapInsets(gfx::EdgeInsets insets) const;
    double leftCapWidth() const { return leftCap_; }
    double topCapHeight() const { return topCap_; }
    const std::optional<gfx::EdgeInsets>& capInsets() const { return caps_; }

    // Drawn scaled into rect, or stretched by its caps when it has them.
    void drawInRect(gfx::Canvas& canvas, const gfx::Rect& rect) const;

    // Where named() looks, and at what scale; set by the program and by tests.
    static void setResourceFolder(std::string folder);
    static std::string resourceFolder();
    static void setScreenScale(double scale);
    static double screenScale();
    static void clearCache();

private:
    gfx::Image bitmap_;
    std::optional<gfx::EdgeInsets> caps_;
    double leftCap_ = 0, topCap_ = 0;
};

}  // namespace ui
