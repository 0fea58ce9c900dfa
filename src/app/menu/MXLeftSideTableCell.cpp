/*
 * Lays out a channel row's label once, at construction, and swaps the background picture whenever
 * the selection is set.
 */
#include "app/menu/MXLeftSideTableCell.h"

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace orv {

namespace {

std::shared_ptr<ui::ImageView> imageViewAtImageSize(const std::string& name) {
    auto image = ui::Image::named(name);
    auto view = std::make_shared<ui::ImageView>(image);
    // A picture that isn't found leaves the view's frame as it was created.
    if (image) view->setFrame({0, 0, image->size().width, image->size().height});
    return view;
}

}  // namespace

MXLeftSideTableCell::MXLeftSideTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    gfx::Size size = frame().size;
    // Sized from the frame the base class gave the cell: a width of 320 leaves 240 for the name.
    LabelName_ = std::make_shared<ui::Label>(gfx::Rect{10, 0, size.width - 80, size.height});
    LabelName_->setBackgroundColor(gfx::Color::clear());
    LabelName_->setNumberOfLines(1);
    LabelName_->setFont(gfx::Font::system(15));
    LabelName_->setTextColor(gfx::Color::white(183 / 255.0));
    LabelName_->setLineBreakMode(gfx::LineBreakMode::TailTruncation);
    addSubview(LabelName_);
    setSelectedBackgroundView(imageViewAtImageSize("left_program_select"));
}

void MXLeftSideTableCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    // A new view is made on every call, even when the state has not changed.
    setBackgroundView(imageViewAtImageSize(selected ? "left_program_select" : "left_program"));
}

}  // namespace orv
