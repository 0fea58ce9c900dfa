/*
 * Fails an undecided drag that passes kHysteresis with more vertical than horizontal travel; an
 * exact diagonal still goes on to the ordinary pan.
 */
#include "ui/DrawerPanGestureRecognizer.h"

#include <cmath>

namespace ui {

void DrawerPanGestureRecognizer::touchesMoved(const Touches& touches, const Event& event) {
    if (state() == State::Possible) {
        gfx::Point t = translationInView(nullptr);
        if (std::hypot(t.x, t.y) > kHysteresis && std::fabs(t.y) > std::fabs(t.x)) {
            setState(State::Failed);
            return;
        }
    }
    PanGestureRecognizer::touchesMoved(touches, event);
}

}  // namespace ui
