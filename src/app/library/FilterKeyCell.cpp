/*
 * Builds a value row from FilterGroupCell's shared background and label helpers and adds a check
 * image that follows the selection.
 */
#include "app/library/FilterKeyCell.h"

#include "app/library/FilterGroupCell.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace orv {

FilterKeyCell::FilterKeyCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundView(FilterGroupCell::plain(gfx::Color::rgb(59, 59, 59)));
    setSelectedBackgroundView(FilterGroupCell::plain(gfx::Color::rgb(127, 17, 13)));
    label_ = FilterGroupCell::rowLabel();
    contentView().addSubview(label_);
    imgView_ = std::make_shared<ui::ImageView>(gfx::Rect{73, 19, 21, 14});
    imgView_->setImage(ui::Image::named("filterSelected.png"));
    imgView_->setHidden(true);
    // The label reaches x 84 and the image starts at x 73, so adding the image second puts it on
    // top.
    contentView().addSubview(imgView_);
}

void FilterKeyCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    // Set on each call, so a reused cell loses its check when deselected.
    imgView_->setHidden(!selected);
}

}  // namespace orv
