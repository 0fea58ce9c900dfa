#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace ui {
class Image;
}

namespace orv {

// Empty-state pictures of screens whose data did not load, and the logo placeholder of images
// still loading, drawn from the bundled icons at scale 1 (twice the size on a retina screen, so
// the image view showing them scales them down). Null for a size that cannot be drawn.
class ViewBuilder {
public:
    // For the content area below the bars: (W, H - 64) points.
    static std::shared_ptr<ui::Image> promptImageWithType(int type);
    static std::shared_ptr<ui::Image> promptImageWithTypeAndSize(int type, gfx::Size size, double innerYOffset);
    static std::shared_ptr<ui::Image> tivoraLogoWithSize(gfx::Size size);

    // Where a captioned picture puts its parts, in bitmap units.
    struct Caption {
        std::string text;
        gfx::Rect rect;
        double fontSize = 0;
    };
    struct Layout {
        gfx::Size bitmap;
        gfx::Color background;
        std::string iconName;     // empty: none
        gfx::Rect iconRect;
        std::vector<Caption> captions;
    };
    static bool isCaptioned(int type);
    // For the captioned types, from a size already in bitmap units.
    static Layout captionedLayout(int type, gfx::Size bitmap, double innerYOffset);
    static gfx::Size fullScreenBitmapSize();
    static std::string tivoraLogoResourceWith(gfx::Size size);
    static double originYToImageType(int type);

    static bool isRetina();
    static bool isTall();

private:
    static std::shared_ptr<ui::Image> getPromptImageByType(int type);
    static std::string promptIconName(int type);
    static std::shared_ptr<ui::Image> imageWithTypeAndSize(int type, gfx::Size bitmap, double innerYOffset);
    static std::shared_ptr<ui::Image> getHavingTextImageWithType(int type);
};

}  // namespace orv
