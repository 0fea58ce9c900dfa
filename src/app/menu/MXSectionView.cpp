/*
 * Builds the header from its picture and lays the label over it.
 */
#include "app/menu/MXSectionView.h"

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace orv {

MXSectionView::MXSectionView() {
    auto image = ui::Image::named("left_program_header");
    auto imageView = std::make_shared<ui::ImageView>(image);
    // Without the picture the size is empty and the header has no height, which the menu then uses
    // as its section height.
    gfx::Size size = image ? image->size() : gfx::Size{};
    imageView->setFrame({0, 0, size.width, size.height});
    addSubview(imageView);
    // Set before the label, which takes its size from this frame.
    setFrame({0, 0, ui::Screen::mainScreen().bounds().size.width, size.height});

    LabelName_ = std::make_shared<ui::Label>(gfx::Rect{10, 0, frame().size.width, frame().size.height});
    LabelName_->setBackgroundColor(gfx::Color::clear());
    LabelName_->setNumberOfLines(1);
    LabelName_->setFont(gfx::Font::system(15));
    LabelName_->setTextColor(gfx::Color::white(117 / 255.0));
    LabelName_->setText("频道");
    addSubview(LabelName_);
}

}  // namespace orv
