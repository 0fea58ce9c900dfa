/*
 * Keeps a touch's last two window positions and converts them to a view's coordinates on request.
 */
#include "ui/Touch.h"

#include "ui/View.h"

namespace ui {

Window* Touch::window() const {
    auto root = root_.lock();
    return root ? root->asWindow() : nullptr;
}

void Touch::setWindowLocation(gfx::Point p) {
    // At touch-down both points are equal, so no movement shows; the phase must be set before the
    // location.
    previous_ = phase_ == Phase::Began ? p : location_;
    location_ = p;
}

gfx::Point Touch::locationInView(const View* view) const {
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

gfx::Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFrom(previous_, nullptr) : previous_;
}

}  // namespace ui
