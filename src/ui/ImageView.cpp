/*
 * Chooses which of two images a view shows, works out where it goes and draws it there. Size,
 * placement and drawing all ask currentImage, so they agree on the image in use. The setters
 * request a redraw but leave the frame alone; only construction from an image sizes the view.
 */
#include "ui/ImageView.h"

#include <algorithm>

#include "gfx/Canvas.h"

namespace ui {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(gfx::Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<Image> image) : image_(std::move(image)) {
    setUserInteractionEnabled(false);
    if (image_) setFrame({{0, 0}, image_->size()});
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    // Compares pointers, not pixels: setting the same object again costs no redraw.
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

const std::shared_ptr<Image>& ImageView::currentImage() const {
    // Highlighted without a highlighted image falls back to the normal one, which may itself be
    // null.
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

gfx::Rect ImageView::imageRect() const {
    gfx::Rect b = bounds();
    const auto& image = currentImage();
    if (!image) return {};
    gfx::Size s = image->size();
    // Keeps the aspect modes below from dividing by zero.
    if (s.width <= 0 || s.height <= 0) return {};
    switch (contentMode()) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double fx = b.width() / s.width, fy = b.height() / s.height;
        // The smaller factor fits, the larger fills. A 50x50 image in 100x50 bounds has factors 2
        // and 1: fit draws 50x50 inset 25 from the left, fill draws 100x100 starting 25 above the
        // bounds.
        double f = contentMode() == ContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
        double w = s.width * f, h = s.height * f;
        return {b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h};
    }
    case ContentMode::Center: return {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::Top: return {b.midX() - s.width / 2, b.y(), s.width, s.height};
    case ContentMode::Bottom: return {b.midX() - s.width / 2, b.maxY() - s.height, s.width, s.height};
    case ContentMode::Left: return {b.x(), b.midY() - s.height / 2, s.width, s.height};
    case ContentMode::Right: return {b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height};
    }
    return b;
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
    const auto& image = currentImage();
    return image ? image->size() : gfx::Size{0, 0};
}

void ImageView::draw(gfx::Canvas& canvas) const {
    const auto& image = currentImage();
    if (!image) return;
    // Aspect fill may overflow the bounds; only clipsToBounds cuts it.
    image->drawInRect(canvas, imageRect());
}

}  // namespace ui
