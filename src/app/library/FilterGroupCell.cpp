/*
 * Builds the group row and the two look helpers that FilterKeyCell also calls, so a change to the
 * label's frame or font here shows in both columns.
 */
#include "app/library/FilterGroupCell.h"

#include "ui/Label.h"

namespace orv {

// Makes a new view on each call, since one view cannot sit in two cells at once.
std::shared_ptr<ui::View> FilterGroupCell::plain(gfx::Color color) {
    auto view = std::make_shared<ui::View>();
    view->setBackgroundColor(color);
    return view;
}

std::shared_ptr<ui::Label> FilterGroupCell::rowLabel() {
    auto label = std::make_shared<ui::Label>(gfx::Rect{14, 17, 70, 20});
    label->setTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::system(16));
    return label;
}

FilterGroupCell::FilterGroupCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundView(plain(gfx::Color::rgb(84, 84, 84)));
    setSelectedBackgroundView(plain(gfx::Color::rgb(17, 17, 17)));
    label_ = rowLabel();
    contentView().addSubview(label_);
}

}  // namespace orv
