#pragma once
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

namespace orv {

// A channel row of the menu: its name, over a background that marks the selected row.
class MXLeftSideTableCell : public ui::TableViewCell {
public:
    MXLeftSideTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const std::shared_ptr<ui::Label>& LabelName() const { return LabelName_; }
    void setSelected(bool selected, bool animated) override;

    static constexpr const char* kReuseIdentifier = "tableCellProgram";

private:
    std::shared_ptr<ui::Label> LabelName_;
};

}  // namespace orv
