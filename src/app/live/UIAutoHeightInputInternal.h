#pragma once
#include "ui/TextView.h"

namespace orv {

// The growing input's own text view. It keeps its text pulled up 4 points whatever inset it is
// given, so one line sits centred in the input's field artwork, and never lets a large bottom
// inset push the last line away from the field's lower edge.
class UIAutoHeightInputInternal : public ui::TextView {
public:
    using ui::TextView::TextView;

    // Top is always -4; a bottom above 12 becomes 4.
    void setContentInset(gfx::EdgeInsets inset) override;
    // The pull-up inset (bottom 0) goes on before the offset while the user scrolls the text, and
    // when the offset stays above the last line's rest position with scrolling on.
    void setContentOffset(gfx::Point offset) override;
    using ui::TextView::setContentOffset;

    static constexpr double kTopInset = -4;
    static constexpr double kLargestBottomInset = 12;
    static constexpr double kBottomInsetForLarge = 4;

private:
    // Set while an inset is being applied: the scroll view moves the offset into the new range
    // itself, and that move must not put the pull-up inset back over the one being set.
    bool applyingInset_ = false;
};

}  // namespace orv
