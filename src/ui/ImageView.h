#pragma once
#include <memory>

#include "ui/Image.h"
#include "ui/View.h"

namespace ui {

// Shows an image in its bounds by its content mode (stretched to fill unless told otherwise;
// stretchable images stretch by their caps). Takes no touches unless told to.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(gfx::Rect frame);
    // Sized to the image, at the origin.
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The image drawn now, and where in the bounds it goes.
    const std::shared_ptr<Image>& currentImage() const;
    gfx::Rect imageRect() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Canvas& canvas) const override;

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
};

}  // namespace ui
