/*
 * Turns touch locations into a drag with translation and velocity. Locations are kept in window
 * space from touch-down on and converted to a view's space only when asked for, so a view that
 * moves with the finger does not disturb the measurement.
 */
#include "ui/PanGestureRecognizer.h"

#include <cmath>

#include "ui/View.h"

namespace ui {

// Converts both ends of the vector and subtracts, which cancels the view's position: for a view at
// (100, 50), (10, 0) becomes (-90, -50) minus (-100, -50), again (10, 0).
gfx::Point PanGestureRecognizer::vectorInView(gfx::Point v, const View* view) const {
    if (!view) return v;
    gfx::Point a = view->convertPointFrom({0, 0}, nullptr);
    gfx::Point b = view->convertPointFrom(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}

gfx::Point PanGestureRecognizer::translationInView(const View* view) const {
    gfx::Point p = locationInView(nullptr);
    return vectorInView({p.x - origin_.x, p.y - origin_.y}, view);
}

void PanGestureRecognizer::setTranslation(gfx::Point translation, const View* view) {
    gfx::Point inWindow = translation;
    if (view) {
        gfx::Point a = view->convertPoint({0, 0}, nullptr);
        gfx::Point b = view->convertPoint(translation, nullptr);
        inWindow = {b.x - a.x, b.y - a.y};
    }
    gfx::Point p = locationInView(nullptr);
    // Moves the starting point instead of storing an offset; setting zero makes the current
    // location the new start.
    origin_ = {p.x - inWindow.x, p.y - inWindow.y};
}

gfx::Point PanGestureRecognizer::velocityInView(const View* view) const {
    if (samples_.size() < 2) return {};
    const auto& first = samples_.front();
    const auto& last = samples_.back();
    double dt = last.time - first.time;
    if (dt <= 0) return {};
    return vectorInView({(last.point.x - first.point.x) / dt, (last.point.y - first.point.y) / dt}, view);
}

void PanGestureRecognizer::touchesBegan(const Touches& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    origin_ = locationInView(nullptr);
    samples_.clear();
    samples_.push_back({event.timestamp(), origin_});
}

void PanGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    gfx::Point p = locationInView(nullptr);
    // Old samples are dropped after this, but two always stay, so a slow drag still has a
    // velocity.
    samples_.push_back({event.timestamp(), p});
    while (samples_.size() > 2 && event.timestamp() - samples_.front().time > 0.1) samples_.pop_front();
    if (state() == State::Possible) {
        // Moving by (6, 8) is exactly 10 and does not begin yet.
        if (std::hypot(p.x - origin_.x, p.y - origin_.y) > kHysteresis) setState(State::Began);
    } else if (isActive()) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touches& touches, const Event& event) {
    samples_.push_back({event.timestamp(), locationInView(nullptr)});
    for (auto& t : touches) std::erase(touches_, t);
    if (!touches_.empty()) return;
    // Keep the last location readable in the Ended action.
    touches_ = touches;
    // Reached when the last finger lifts; a touch that never began the drag fails.
    setState(isActive() ? State::Ended : State::Failed);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    samples_.clear();
}

}  // namespace ui
