#include "app/live/UIAutoHeightInputInternal.h"

namespace orv {

void UIAutoHeightInputInternal::setContentInset(gfx::EdgeInsets inset) {
    inset.top = kTopInset;
    if (inset.bottom > kLargestBottomInset) inset.bottom = kBottomInsetForLarge;
    applyingInset_ = true;
    ui::TextView::setContentInset(inset);
    applyingInset_ = false;
}

void UIAutoHeightInputInternal::setContentOffset(gfx::Point offset) {
    const gfx::EdgeInsets pullUp{kTopInset, 0, 0, 0};
    if (applyingInset_) {
    } else if (isDragging() || isDecelerating()) {
        setContentInset(pullUp);
    } else {
        double restBottom = contentSize().height - frame().height() + contentInset().bottom;
        if (offset.y < restBottom && scrollEnabled()) setContentInset(pullUp);
    }
    ui::TextView::setContentOffset(offset);
}

}  // namespace orv
