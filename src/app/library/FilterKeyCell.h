#pragma once
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}

namespace orv {

// A row of the filter panel's value column: the value's title, red with a check while selected.
class FilterKeyCell : public ui::TableViewCell {
public:
    explicit FilterKeyCell(const std::string& reuseIdentifier);
    ui::Label& label() const { return *label_; }
    ui::ImageView& imgView() const { return *imgView_; }
    void setSelected(bool selected, bool animated) override;

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> imgView_;
};

}  // namespace orv
