#pragma once
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

namespace orv {

// A row of the filter panel's group column: the group's title, darker while selected.
class FilterGroupCell : public ui::TableViewCell {
public:
    explicit FilterGroupCell(const std::string& reuseIdentifier);
    ui::Label& label() const { return *label_; }

    // The row look both filter columns share.
    static std::shared_ptr<ui::View> plain(gfx::Color color);
    static std::shared_ptr<ui::Label> rowLabel();

private:
    std::shared_ptr<ui::Label> label_;
};

}  // namespace orv
