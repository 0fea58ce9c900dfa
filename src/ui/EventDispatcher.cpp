/*
 * Carries each finger from touch-down to lift or cancel. touchDown hit-tests the root, gathers
 * recognisers from the hit view up through its superviews and files them with the touch in
 * active_; moves, lifts and cancels look that entry up by id and ignore an unknown one. They all
 * go through deliver, which feeds the recognisers in order, lets arbitrate look for a winner after
 * each, then passes the event to the view unless its touches were cancelled. Recognisers are reset
 * when the last finger has gone.
 */
#include "ui/EventDispatcher.h"

#include <algorithm>
#include <cmath>

#include "sys/RunLoop.h"
#include "ui/GestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace ui {

namespace {
double stamp(double t) { return t < 0 ? sys::RunLoop::main().now() : t; }
}  // namespace

void EventDispatcher::touchDown(int id, gfx::Point point, double timestamp) {
    timestamp = stamp(timestamp);
    auto root = root_.lock();
    if (!root || active_.count(id)) return;
    // Exclusivity works both ways: a finger on an exclusive view shuts out later ones here, and
    // further down an exclusive view refuses a finger while another is tracked.
    for (auto& [_, t] : active_)
        if (t.exclusive) return;
    View* hit = root->hitTest(point);
    if (!hit) return;
    if (hit->exclusiveTouch() && !active_.empty()) return;

    auto view = hit->sharedView();
    auto touch = std::make_shared<Touch>();
    touch->setPhase(Touch::Phase::Began);
    touch->setTimestamp(timestamp);
    touch->setView(view);
    touch->setRoot(root);
    touch->setWindowLocation(point);
    // The interval runs from the last lift to this touch-down. A lift at 10.00 s at (100, 100) and
    // a touch at 10.30 s at (110, 110) on the same view are 0.30 s and about 14.1 points apart, so
    // the count goes up by one.
    bool series = timestamp - lastUpTime_ <= kMultiTapInterval && lastUpView_.lock() == view &&
                  std::hypot(point.x - lastUpPoint_.x, point.y - lastUpPoint_.y) <= kMultiTapDistance;
    touch->setTapCount(series ? lastTapCount_ + 1 : 1);

    Tracked tracked{touch, {}, true, hit->exclusiveTouch()};
    for (View* v = hit; v; v = v->superview()) {
        auto first = tracked.recognizers.size();
        for (auto& r : v->gestureRecognizers()) {
            // A recogniser that finished while another finger is still down stays out until
            // finishSequence resets it.
            if (!r->enabled() || r->isFinished()) continue;
            if (v != hit && !hit->allowsAncestorGesture(*r)) continue;
            tracked.recognizers.push_back(r);
        }
        // A scroll view's own pan is asked after the recognisers added to it, so one of those
        // takes a drag before the content moves (a list that a drag should move as a whole).
        if (auto* scroll = dynamic_cast<ScrollView*>(v)) {
            const GestureRecognizer* own = &scroll->panGestureRecognizer();
            // Only this view's slice is reordered: [own, a, b] becomes [a, b, own], and what
            // nearer views added keeps its place.
            std::stable_partition(tracked.recognizers.begin() + long(first), tracked.recognizers.end(),
                                  [own](auto& r) { return r.get() != own; });
        }
    }
    // A recogniser that needs more taps is asked first, so it can claim the touch.
    std::stable_sort(tracked.recognizers.begin(), tracked.recognizers.end(),
                     [](auto& a, auto& b) { return a->requiredTapCount() > b->requiredTapCount(); });
    for (auto& r : tracked.recognizers) involved_.push_back(r);
    auto& slot = active_[id] = std::move(tracked);
    deliver(slot, Touch::Phase::Began, timestamp);
}

void EventDispatcher::touchMoved(int id, gfx::Point point, double timestamp) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    it->second.touch->setPhase(Touch::Phase::Moved);
    it->second.touch->setWindowLocation(point);
    deliver(it->second, Touch::Phase::Moved, stamp(timestamp));
}

void EventDispatcher::touchUp(int id, gfx::Point point, double timestamp) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    timestamp = stamp(timestamp);
    auto& touch = it->second.touch;
    touch->setPhase(Touch::Phase::Ended);
    touch->setWindowLocation(point);
    // A cancelled touch leaves these values alone, so the next tap is measured against the last
    // real lift.
    lastUpTime_ = timestamp;
    lastUpPoint_ = point;
    lastUpView_ = touch->viewPtr();
    lastTapCount_ = touch->tapCount();
    // The entry is erased only after delivery, so the event's list of all touches still holds the
    // one being lifted.
    deliver(it->second, Touch::Phase::Ended, timestamp);
    active_.erase(id);
    if (active_.empty()) finishSequence();
}

void EventDispatcher::touchCancelled(int id, double timestamp) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    it->second.touch->setPhase(Touch::Phase::Cancelled);
    deliver(it->second, Touch::Phase::Cancelled, stamp(timestamp));
    active_.erase(id);
    if (active_.empty()) finishSequence();
}

void EventDispatcher::cancelAll() {
    std::vector<int> ids;
    for (auto& [id, _] : active_) ids.push_back(id);
    for (int id : ids) touchCancelled(id);
}

void EventDispatcher::deliver(Tracked& tracked, Touch::Phase phase, double timestamp) {
    auto touch = tracked.touch;
    touch->setTimestamp(timestamp);
    Touches touches{touch};
    Touches all;
    for (auto& [_, t] : active_) all.push_back(t.touch);
    Event event(all, timestamp);

    // Copy: an action may detach recognisers or rebuild the tree.
    auto recognizers = tracked.recognizers;
    for (auto& r : recognizers) {
        if (r->isFinished() || !r->enabled() || !r->view()) continue;
        switch (phase) {
        case Touch::Phase::Began: r->touchesBegan(touches, event); break;
        case Touch::Phase::Moved:
        case Touch::Phase::Stationary: r->touchesMoved(touches, event); break;
        case Touch::Phase::Ended: r->touchesEnded(touches, event); break;
        case Touch::Phase::Cancelled: r->touchesCancelled(touches, event); break;
        }
        // Done after each recogniser, not after the loop, so one that recognises can put the rest
        // out before they see this event.
        arbitrate(tracked, event);
    }
    if (!tracked.toView) return;
    auto view = touch->viewPtr();
    if (!view) return;
    switch (phase) {
    case Touch::Phase::Began: view->touchesBegan(touches, event); break;
    case Touch::Phase::Moved:
    case Touch::Phase::Stationary: view->touchesMoved(touches, event); break;
    case Touch::Phase::Ended: view->touchesEnded(touches, event); break;
    case Touch::Phase::Cancelled: view->touchesCancelled(touches, event); break;
    }
}

// The first recogniser to recognise takes the touch: the others fail and, unless it lets them,
// the view's touches are cancelled.
void EventDispatcher::arbitrate(Tracked& tracked, const Event& event) {
    std::shared_ptr<GestureRecognizer> winner;
    // A winner in Ended stays there until the reset and is found again at each later event; the
    // toView test below keeps the view from being cancelled twice.
    for (auto& r : tracked.recognizers) {
        auto s = r->state();
        if (s == GestureRecognizer::State::Began || s == GestureRecognizer::State::Changed ||
            s == GestureRecognizer::State::Ended) {
            winner = r;
            break;
        }
    }
    if (!winner) return;
    for (auto& r : tracked.recognizers)
        if (r != winner && r->state() == GestureRecognizer::State::Possible) r->touchesCancelled({}, event);
    if (winner->cancelsTouchesInView() && tracked.toView) {
        tracked.toView = false;
        auto touch = tracked.touch;
        if (auto view = touch->viewPtr()) {
            auto phase = touch->phase();
            // The event and the recognisers share this Touch object, so its phase is Cancelled
            // just for the view's call and then put back.
            touch->setPhase(Touch::Phase::Cancelled);
            view->touchesCancelled({touch}, event);
            touch->setPhase(phase);
        }
    }
}

void EventDispatcher::finishSequence() {
    // A recogniser destroyed during the sequence is skipped; one that two fingers reached is
    // listed twice and reset twice.
    for (auto& w : involved_)
        if (auto r = w.lock()) r->reset();
    involved_.clear();
}

}  // namespace ui
