/*
 * Gives the sign-in row its fixed picture and keeps a tap on the row from showing as a selection.
 */
#include "app/menu/MXLeftSideTableCellLogin.h"

#include "ui/Image.h"
#include "ui/ImageView.h"

namespace orv {

MXLeftSideTableCellLogin::MXLeftSideTableCellLogin(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    auto image = ui::Image::named("left_login");
    auto background = std::make_shared<ui::ImageView>(image);
    if (image) background->setFrame({0, 0, image->size().width, image->size().height});
    setBackgroundView(background);
    // An empty view, so nothing is drawn over the row when it is selected.
    setSelectedBackgroundView(std::make_shared<ui::View>());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

}  // namespace orv
