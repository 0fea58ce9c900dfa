#pragma once
#include <string>

#include "ui/TableViewCell.h"

namespace orv {

// The menu's sign-in row; the menu adds its controls.
class MXLeftSideTableCellLogin : public ui::TableViewCell {
public:
    MXLeftSideTableCellLogin(ui::TableViewCellStyle style, std::string reuseIdentifier);

    static constexpr const char* kReuseIdentifier = "tableCellLogin";
};

}  // namespace orv
