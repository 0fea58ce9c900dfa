/*
 * Notes where the touches began, fails on too many fingers or on drift beyond kAllowableMovement,
 * and decides by finger and tap count at the lift.
 */
#include "ui/TapGestureRecognizer.h"

#include <cmath>

namespace ui {

void TapGestureRecognizer::touchesBegan(const Touches& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (int(touches_.size()) > fingers_) {
        setState(State::Failed);
        return;
    }
    start_ = locationInView(nullptr);
}

void TapGestureRecognizer::touchesMoved(const Touches&, const Event&) {
    gfx::Point p = locationInView(nullptr);
    if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowableMovement) setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const Touches& touches, const Event& event) {
    // Checks the drift of the final position too.
    touchesMoved(touches, event);
    if (state() != State::Possible) return;
    if (int(touches_.size()) < fingers_) {
        setState(State::Failed);
        return;
    }
    int count = touches.empty() ? 1 : touches.front()->tapCount();
    // With taps_ at 2, counts 2 and 4 are recognised, 1 and 3 fail.
    setState(count % taps_ == 0 ? Recognized : State::Failed);
}

}  // namespace ui
