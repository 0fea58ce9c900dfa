#pragma once
#include <memory>

#include "ui/View.h"

namespace ui {
class Label;
}

namespace orv {

// The "频道" header over the menu's channel rows; it sizes itself to its picture.
class MXSectionView : public ui::View {
public:
    MXSectionView();
    const std::shared_ptr<ui::Label>& LabelName() const { return LabelName_; }

private:
    std::shared_ptr<ui::Label> LabelName_;
};

}  // namespace orv
