/*
 * Animates view properties by keeping a snapshot of the old look and blending it towards the
 * view's current values. animate() opens a transaction and runs the changes; for each property
 * reported to willChange while it is open, an Animation is added to the view's list and to the
 * transaction's group. The group's timer then ends the whole set: finish() detaches the animations
 * and calls the completion. A count of running groups, shared by all of them, decides whether the
 * frame timer runs. None of this shared state is locked, so it has to be used from one thread.
 */
#include "ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sys/RunLoop.h"
#include "sys/Timer.h"
#include "ui/AnimationGroup.h"

namespace ui {

namespace {

// One open animate() call. Calls may nest, and a change belongs to the innermost one, at the back
// of the stack.
struct Transaction {
    double duration;
    AnimationCurve curve;
    std::shared_ptr<AnimationGroup> group;
};

std::vector<Transaction>& transactions() {
    static std::vector<Transaction> stack;
    return stack;
}

// Raised once by start() and lowered once by finish(), where done_ stops a second pass.
// updateFrameTimer() must follow each change, or frames stop early or go on being requested.
int& runningGroups() {
    static int n = 0;
    return n;
}

// While anything moves the host needs a frame every tick.
std::shared_ptr<sys::Timer>& frameTimer() {
    static std::shared_ptr<sys::Timer> timer;
    return timer;
}

void updateFrameTimer() {
    auto& timer = frameTimer();
    if (runningGroups() > 0 && !(timer && timer->isValid())) {
        timer = sys::Timer::scheduled(1.0 / 60, true, [] { View::requestDisplay(); });
    } else if (runningGroups() == 0 && timer) {
        timer->invalidate();
        timer.reset();
    }
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

gfx::Color lerp(const gfx::Color& a, const gfx::Color& b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Rotation, scale and translation are interpolated separately so a turn stays a turn instead of
// collapsing through a squashed matrix halfway.
gfx::AffineTransform lerp(const gfx::AffineTransform& a, const gfx::AffineTransform& b, double t) {
    auto decompose = [](const gfx::AffineTransform& m, double& angle, double& sx, double& sy) {
        sx = std::hypot(m.a, m.b);
        angle = std::atan2(m.b, m.a);
        // Dividing the determinant by sx keeps its sign, so a mirrored matrix gives a negative sy.
        // When sx is 0 the length of the other axis is used, which avoids a division by zero.
        sy = sx > 0 ? (m.a * m.d - m.b * m.c) / sx : std::hypot(m.c, m.d);
    };
    double angA, sxA, syA, angB, sxB, syB;
    decompose(a, angA, sxA, syA);
    decompose(b, angB, sxB, syB);
    // Brought within half a turn so the rotation goes the short way: from 170 to -170 degrees the
    // difference is -340, which becomes +20.
    double delta = angB - angA;
    while (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
    while (delta < -std::numbers::pi) delta += 2 * std::numbers::pi;
    double ang = angA + delta * t;
    auto m = gfx::AffineTransform::scale(lerp(sxA, sxB, t), lerp(syA, syB, t)).concat(gfx::AffineTransform::rotation(ang));
    m.tx = lerp(a.tx, b.tx, t);
    m.ty = lerp(a.ty, b.ty, t);
    return m;
}

// Cubic Bézier timing with end points (0,0) and (1,1).
double bezier(double x1, double y1, double x2, double y2, double x) {
    auto curve = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double lo = 0, hi = 1, s = x;
    // Bisects for the curve parameter whose x is the given time; this relies on x rising with s,
    // as it does for control points within 0..1. For ease-in-out at x = 0.274375 the search
    // reaches s = 0.25, where y is 0.15625: 27% of the time, 16% of the way.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (curve(x1, x2, s) < x) lo = s;
        else hi = s;
    }
    return curve(y1, y2, s);
}

}  // namespace

// ---- group

int AnimationGroup::running() { return runningGroups(); }

void AnimationGroup::start(double duration) {
    ++runningGroups();
    updateFrameTimer();
    // The pending timer keeps the group (and its completion) alive until it has run. A clock moved
    // in several steps sums in floating point, so the end is not held to the last bit.
    auto self = shared_from_this();
    timer_ = sys::Timer::scheduled(std::max(0.0, duration - 1e-7), false, [self] { self->finish(); });
}

// Called when another change takes over one of the group's properties; the completion will then
// receive false. While other members are alive the group runs to its normal end. The replaced
// animation is excluded by address because the caller still holds it.
void AnimationGroup::superseded(const Animation& animation) {
    finished_ = false;
    bool live = std::any_of(members_.begin(), members_.end(), [&](auto& w) {
        auto m = w.lock();
        return m && m.get() != &animation;
    });
    if (live || done_) return;
    // Told on the next turn, so the animation that took over is fully in place first.
    if (timer_) timer_->invalidate();
    auto keep = shared_from_this();
    sys::RunLoop::main().post([keep] { keep->finish(); });
}

void AnimationGroup::finish() {
    // Both the timer and a posted call can arrive here; the first one wins.
    if (done_) return;
    done_ = true;
    if (timer_) timer_->invalidate();
    auto keep = shared_from_this();
    // Members are weak because the views' lists own the animations, so those of a destroyed view
    // are skipped.
    for (auto& w : members_) {
        auto m = w.lock();
        if (m) m->detachFromView();
    }
    members_.clear();
    --runningGroups();
    updateFrameTimer();
    View::requestDisplay();
    // Runs last, with the animations detached and the count lowered, so it sees the final values
    // and may start new animations. Moving it out first releases its captures when it returns.
    if (completion_) {
        auto completion = std::move(completion_);
        completion(finished_);
    }
}

// ---- animation

Animation::Animation(View& view, View::Property property, const ViewLayer& from, double start, double duration,
                     AnimationCurve curve, std::shared_ptr<AnimationGroup> group)
    : view_(&view), property_(property), from_(from), start_(start), duration_(duration), curve_(curve),
      group_(std::move(group)) {}

// Erasing may drop the list's last reference to this animation, so the caller must hold one, as
// finish() does.
void Animation::detachFromView() {
    auto& list = view_->animations_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& a) { return a.get() == this; }), list.end());
}

double Animation::ease(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::Linear: return t;
    case AnimationCurve::EaseIn: return bezier(0.42, 0, 1, 1, t);
    case AnimationCurve::EaseOut: return bezier(0, 0, 0.58, 1, t);
    case AnimationCurve::EaseInOut: return bezier(0.42, 0, 0.58, 1, t);
    }
    return t;
}

// The layer arrives holding the target values and leaves with the blended ones. With linear
// timing, alpha going from 1 to 0 is 0.5 halfway; a duration of 0 leaves the target as it is.
void Animation::apply(ViewLayer& layer, double now) const {
    double t = duration_ > 0 ? ease(curve_, (now - start_) / duration_) : 1;
    switch (property_) {
    case View::Property::Center:
        layer.center = {lerp(from_.center.x, layer.center.x, t), lerp(from_.center.y, layer.center.y, t)};
        break;
    case View::Property::Bounds: {
        const auto& a = from_.bounds;
        const auto& b = layer.bounds;
        layer.bounds = {lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
                        lerp(a.height(), b.height(), t)};
        break;
    }
    case View::Property::Transform: layer.transform = lerp(from_.transform, layer.transform, t); break;
    case View::Property::Alpha: layer.alpha = lerp(from_.alpha, layer.alpha, t); break;
    case View::Property::BackgroundColor:
        layer.backgroundColor = lerp(from_.backgroundColor, layer.backgroundColor, t);
        break;
    }
}

// Has to run before the new value is stored, or the snapshot would already show it. Removing the
// old entry before adding another keeps at most one animation per property in a view.
void Animation::willChange(View& view, View::Property property) {
    auto& list = view.animations_;
    auto old = std::find_if(list.begin(), list.end(), [&](auto& a) { return a->property_ == property; });
    auto& stack = transactions();
    bool animating = !stack.empty() && stack.back().duration > 0;
    // Whatever is drawn now is where the new movement starts.
    ViewLayer from = view.presentation();
    if (old != list.end()) {
        auto previous = *old;
        list.erase(old);
        // Setting a property twice in one block stays within the same group and does not count as
        // an interruption. A change outside a block, or in one of zero duration, does interrupt
        // the old group.
        if (previous->group_.get() != (animating ? stack.back().group.get() : nullptr))
            previous->group_->superseded(*previous);
    }
    if (!animating) return;
    auto& tx = stack.back();
    auto animation = std::make_shared<Animation>(view, property, from, sys::RunLoop::main().now(), tx.duration,
                                                 tx.curve, tx.group);
    list.push_back(animation);
    tx.group->add(animation);
}

// Counts groups and not moving properties, so an animate() call that changed nothing counts until
// its time is up.
bool Animation::anyRunning() { return runningGroups() > 0; }

void animate(double duration, AnimationCurve curve, std::function<void()> changes,
             std::function<void(bool finished)> completion) {
    auto group = std::make_shared<AnimationGroup>(std::move(completion));
    transactions().push_back({std::max(0.0, duration), curve, group});
    // Runs before animate() returns, so it may capture locals by reference; the completion runs
    // later and must own what it uses.
    if (changes) changes();
    transactions().pop_back();
    // Even with nothing to move the completion runs on the loop, never inside the caller.
    group->start(std::max(0.0, duration));
}

void animate(double duration, std::function<void()> changes, std::function<void(bool finished)> completion) {
    animate(duration, AnimationCurve::EaseInOut, std::move(changes), std::move(completion));
}

}  // namespace ui
