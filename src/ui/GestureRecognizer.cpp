/*
 * Follows a set of touches and carries a recogniser through its states, running the actions on the
 * way. The base class only gathers touches as they begin and reacts to cancellation; recognising a
 * gesture is left to overrides that call setState. Touches and state carry over until reset clears
 * both.
 */
#include "ui/GestureRecognizer.h"

#include <algorithm>

#include "ui/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled && isActive()) setState(State::Cancelled);
}

gfx::Point GestureRecognizer::locationInView(const View* view) const {
    if (touches_.empty()) return {};
    gfx::Point sum;
    for (auto& t : touches_) {
        auto p = t->locationInView(view);
        sum.x += p.x, sum.y += p.y;
    }
    return {sum.x / double(touches_.size()), sum.y / double(touches_.size())};
}

void GestureRecognizer::touchesBegan(const Touches& touches, const Event&) {
    for (auto& t : touches)
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
}

void GestureRecognizer::touchesMoved(const Touches&, const Event&) {}

void GestureRecognizer::touchesEnded(const Touches&, const Event&) {}

void GestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    // Only a gesture that has begun reports its cancellation to the actions; from any other state
    // it goes to Failed silently.
    if (isActive()) setState(State::Cancelled);
    else setState(State::Failed);
}

void GestureRecognizer::reset() {
    state_ = State::Possible;
    touches_.clear();
}

void GestureRecognizer::setState(State state) {
    state_ = state;
    if (state == State::Possible || state == State::Failed) return;
    // Actions may detach this recogniser; keep it alive while they run.
    auto keep = weak_from_this().lock();
    // Iterates a copy, because an action may call addTarget and reallocate actions_ during the
    // loop.
    auto actions = actions_;
    for (auto& a : actions)
        if (a) a(*this);
}

}  // namespace ui
