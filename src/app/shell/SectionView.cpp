/*
 * Builds a vertical stack of buttons, one per label, and passes their taps on to a weakly held
 * delegate. The accessory lists are matched to the labels by index, so the three vectors must keep
 * the same order. A tap travels from the button's action to the section through the superview,
 * then on to the delegate with the button itself. The given frame is used as is, so the caller
 * sizes it to the number of rows.
 */
#include "app/shell/SectionView.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace orv {

namespace {
// Row images by position: a one-row group takes the top ones.
std::string rowImageName(size_t row, size_t count) {
    // The first row is tested before the last, which settles the one-row case. Four rows give
    // Setting_up, Setting_middle twice and Setting_down; two rows use no middle image.
    if (row == 0) return "Setting_up";
    if (row + 1 == count) return "Setting_down";
    return "Setting_middle";
}
}  // namespace

std::shared_ptr<SectionView> SectionView::initWithFrame(gfx::Rect frame, const std::vector<std::string>& cellLabels,
                                                        const std::vector<std::string>& accessories,
                                                        const std::vector<std::string>& accessoryTypes) {
    auto section = std::make_shared<SectionView>(frame);
    for (size_t i = 0; i < cellLabels.size(); ++i) {
        auto button = ui::Button::withType(ui::Button::Type::Custom);
        button->setFrame({0, kRowHeight * static_cast<double>(i), kRowWidth, kRowHeight});
        std::string image = rowImageName(i, cellLabels.size());
        button->setBackgroundImage(ui::Image::named(image + ".png"), ui::StateNormal);
        button->setBackgroundImage(ui::Image::named(image + "_press.png"), ui::StateHighlighted);
        button->setTitle(cellLabels[i], ui::StateNormal);
        button->setTitleColor(gfx::Color::black(), ui::StateNormal);
        button->titleLabel()->setFont(gfx::Font::system(14));
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        button->setContentEdgeInsets({0, 10, 0, 0});

        // A type list shorter than the labels leaves the remaining rows without an accessory
        // instead of reading past its end. A type that matches neither branch below, such as
        // "NONE", has the same effect.
        const std::string type = i < accessoryTypes.size() ? accessoryTypes[i] : "";
        if (type == "TEXT") {
            auto label = std::make_shared<ui::Label>(gfx::Rect{200, 14, 90, 14});
            label->setText(i < accessories.size() ? accessories[i] : "");
            label->setFont(gfx::Font::system(14));
            label->setTextAlignment(gfx::TextAlignment::Right);
            label->setBackgroundColor(gfx::Color::clear());
            button->addSubview(label);
        } else if (type == "IMAGE") {
            auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("Setting_arrow.png"));
            arrow->setFrame({275, 14, 14, 14});
            arrow->setBackgroundColor(gfx::Color::clear());
            button->addSubview(arrow);
        }
        // The section owns its rows; the action finds it through the row's superview.
        button->addTarget(
            [](ui::Control& control) {
                auto* row = dynamic_cast<ui::Button*>(&control);
                // Both casts are checked, so a row that no longer sits directly in a section
                // ignores the tap.
                if (auto* owner = dynamic_cast<SectionView*>(control.superview()); owner && row) owner->cellBtnClicked(*row);
            },
            ui::TouchUpInside);
        section->addSubview(button);
    }
    return section;
}

void SectionView::cellBtnClicked(ui::Button& button) {
    // The locked pointer keeps the delegate alive during the call; once the delegate is gone, taps
    // do nothing.
    if (auto d = delegate()) d->cellBtnClicked(button);
}

}  // namespace orv
