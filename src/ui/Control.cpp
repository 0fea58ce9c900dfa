/*
 * Turns the touches a view receives into highlight changes and control events. A touch that begins
 * on an enabled control starts tracking; moves, the end and a cancel are handled while tracking
 * lasts and otherwise passed to View. Each handler updates the flags first and sends the actions
 * last, so an action sees the new state.
 */
#include "ui/Control.h"

#include "ui/GestureRecognizer.h"
#include "ui/Touch.h"

namespace ui {

void Control::addTarget(Action action, unsigned events) {
    // An empty std::function would throw when called, and a zero mask could match no event.
    if (action && events) targets_.push_back({std::move(action), events});
}

void Control::sendActionsForControlEvents(unsigned events) {
    // An action may release the control; keep it alive and work on a copy of the list.
    auto keep = weak_from_this().lock();
    // Because of the copy, an action added during the send waits for the next one, and one removed
    // during it still runs.
    auto targets = targets_;
    for (auto& t : targets)
        if (t.events & events) t.action(*this);
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Ends tracking too, so the rest of the current touch goes to View and no up or cancel event
    // is sent.
    if (!enabled) highlighted_ = tracking_ = touchInside_ = false;
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

// Flags add up: disabled and selected gives 2 | 4 = 6; normal is the absence of all three.
unsigned Control::state() const {
    unsigned s = StateNormal;
    if (highlighted_) s |= StateHighlighted;
    if (!enabled_) s |= StateDisabled;
    if (selected_) s |= StateSelected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
}

// Recognisers on ancestors that count taps are refused, so they don't compete with the control for
// a tap.
bool Control::allowsAncestorGesture(const GestureRecognizer& recognizer) const {
    return recognizer.requiredTapCount() == 0;
}

bool Control::inTrackingArea(gfx::Point p) const {
    // Negative insets grow the rectangle: a control 100 points wide accepts x from -70 to about
    // 170.
    return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(p);
}

// A disabled control still covers what lies under it; its touches go up the responder chain.
void Control::touchesBegan(const Touches& touches, const Event& event) {
    if (!enabled_) return View::touchesBegan(touches, event);
    if (touches.empty()) return;
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    // Both flags go in one call, so an action registered for both runs once on a repeated tap.
    sendActionsForControlEvents(touches.front()->tapCount() > 1 ? (TouchDown | TouchDownRepeat) : TouchDown);
}

void Control::touchesMoved(const Touches& touches, const Event& event) {
    if (!tracking_) return View::touchesMoved(touches, event);
    if (touches.empty()) return;
    bool inside = inTrackingArea(touches.front()->locationInView(this));
    touchInside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? TouchDragInside : TouchDragOutside);
}

void Control::touchesEnded(const Touches& touches, const Event& event) {
    if (!tracking_) return View::touchesEnded(touches, event);
    if (touches.empty()) return;
    bool inside = inTrackingArea(touches.front()->locationInView(this));
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? TouchUpInside : TouchUpOutside);
}

void Control::touchesCancelled(const Touches& touches, const Event& event) {
    if (!tracking_) return View::touchesCancelled(touches, event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(TouchCancel);
}

}  // namespace ui
