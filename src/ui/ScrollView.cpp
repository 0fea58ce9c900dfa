/*
 * Scrolls by moving the origin of the view's bounds in answer to pans, timers and callers. The
 * view's own motion goes through moveOffset() and the virtual setContentOffset() to applyOffset(),
 * where the indicators, the subclass and the delegate follow the change. A pan runs from
 * beginDragging() to endDragging(), which starts a timer that calls step() until the offset rests
 * within its range. Delegates can change the offset, insets or motion from inside their calls, so
 * flags and range are read again after several of them.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "sys/RunLoop.h"
#include "sys/Timer.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/Window.h"

namespace ui {

namespace {

// Deceleration keeps this share of the velocity per millisecond, as a flick on the phone does.
constexpr double kDecelerationPerMs = 0.998;
// Below this speed (points per second) a release does not decelerate and motion stops.
constexpr double kMinimumVelocity = 20;
// The spring that brings an offset past either end back to the rest range (critically damped).
constexpr double kSpringStiffness = 180;
// The spring snaps to its end once it is within this many points and slower than kMinimumVelocity.
constexpr double kSettleDistance = 0.5;
constexpr double kIndicatorThickness = 3;

// Searches the last subview first, since later ones are painted on top, and considers a view
// itself only after its subviews, so a nested scroll view wins over the one around it. A hidden or
// almost transparent view rules out its whole subtree.
ScrollView* frontScrollView(View& view) {
    if (view.hidden() || view.alpha() < 0.01) return nullptr;
    const auto& subs = view.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto* found = frontScrollView(**it)) return found;
    }
    auto* scroll = dynamic_cast<ScrollView*>(&view);
    return scroll && scroll->scrollsToTop() ? scroll : nullptr;
}

// Set by every new scroll view, so the handler is back after the application was reset.
void installScrollToTop() {
    Application::shared().setScrollToTopHandler([](Window& window) {
        if (auto* scroll = frontScrollView(window)) scroll->scrollToTop();
    });
}

}  // namespace

ScrollView::ScrollView() { setup(); }
ScrollView::ScrollView(gfx::Rect frame) : View(frame) { setup(); }

ScrollView::~ScrollView() {
    // The timer callbacks hold a plain this, so they must be stopped before the view is gone.
    if (motion_) motion_->invalidate();
    if (scrollAnimation_) scrollAnimation_->invalidate();
    if (indicatorHide_) indicatorHide_->invalidate();
}

void ScrollView::setup() {
    installScrollToTop();
    // Content scrolled out of the view must not show outside it.
    setClipsToBounds(true);
    // The recogniser lives as long as this view and is dropped with it, so its action may hold a
    // plain pointer.
    pan_ = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
    // The flags are already true; these calls are what creates the indicator views.
    setShowsVerticalScrollIndicator(true);
    setShowsHorizontalScrollIndicator(true);
}

// ---- offset, size, insets

void ScrollView::setContentOffset(gfx::Point offset) {
    // moving_ marks the view's own steps. Without the test, the first tick of an animated change
    // would cancel its own timer.
    if (!moving_) stopScrollAnimation();
    applyOffset(offset);
}

void ScrollView::moveOffset(gfx::Point offset) {
    // The flag also covers the delegate's scrollViewDidScroll, so an offset set from there does
    // not end a running animation.
    moving_ = true;
    setContentOffset(offset);
    moving_ = false;
}

void ScrollView::applyOffset(gfx::Point offset) {
    gfx::Rect b = bounds();
    // An unchanged offset is not reported, which also stops the recursion when a delegate sets the
    // same offset again from scrollViewDidScroll.
    if (b.origin == offset) return;
    setBounds({offset, b.size});
    placeIndicators();
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    stopScrollAnimation();
    // Two timers must not move the offset at once. Passing false keeps the delegate from hearing
    // of a finished deceleration.
    if (decelerating_) stopMotion(false);
    animationFrom_ = contentOffset();
    animationTo_ = offset;
    animationStart_ = sys::RunLoop::main().now();
    // Must follow stopMotion(), which schedules a hide that this cancels.
    showIndicators();
    scrollAnimation_ = sys::Timer::scheduled(kFrameInterval, true, [this](sys::Timer&) {
        auto keep = weak_from_this().lock();   // a delegate may let go of this view
        // Progress comes from the clock and not from a count of ticks, so late ticks skip ahead:
        // 0.15 s into the 0.3 s gives t = 0.5. The cap keeps a late last tick from passing the
        // target.
        double t = std::min(1.0, (sys::RunLoop::main().now() - animationStart_) / kScrollAnimationDuration);
        double e = Animation::ease(AnimationCurve::EaseOut, t);
        gfx::Point from = animationFrom_, to = animationTo_;
        moveOffset({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e});
        if (t < 1) return;
        // The timer is dropped before the delegate is told, so the delegate can start another
        // animated change from that call.
        stopScrollAnimation();
        hideIndicatorsLater();
        if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
    });
}

void ScrollView::stopScrollAnimation() {
    if (!scrollAnimation_) return;
    scrollAnimation_->invalidate();
    scrollAnimation_.reset();
}

void ScrollView::setContentSize(gfx::Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    // Only the indicators follow a new size; the offset is not moved into the new range here,
    // unlike in setContentInset().
    placeIndicators();
}

void ScrollView::setContentInset(gfx::EdgeInsets inset) {
    if (inset == contentInset_) return;
    contentInset_ = inset;
    // At rest, an offset the new insets leave outside the rest range moves into it; while the
    // finger or a deceleration moves the content, that motion settles it instead.
    if (dragging_ || decelerating_ || releasing_ || scrollAnimation_) return;
    // For example, a top inset going from 60 to 0 with the offset at -60 raises the minimum to 0,
    // so y moves to 0.
    gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset(), p = contentOffset();
    gfx::Point clamped{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
    if (clamped != p) moveOffset(clamped);
}

gfx::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

gfx::Point ScrollView::maximumContentOffset() const {
    gfx::Size b = bounds().size;
    // The maximum is never below the minimum, as std::clamp() requires. With a height of 480,
    // content of 1000 and a bottom inset of 50, y ends at 570; content of 300 without insets gives
    // 0.
    return {std::max(-contentInset_.left, contentSize_.width + contentInset_.right - b.width),
            std::max(-contentInset_.top, contentSize_.height + contentInset_.bottom - b.height)};
}

bool ScrollView::canScrollVertically() const {
    // Content that fits exactly does not count as scrollable, so a drag leaves y alone unless
    // alwaysBounceVertical_ is set.
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
}

bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

void ScrollView::scrollToTop() {
    auto d = delegate();
    if (d && !d->scrollViewShouldScrollToTop(*this)) return;
    gfx::Point target{contentOffset().x, -contentInset_.top};
    // Already at the top: no animation starts and the delegate gets no scrollViewDidScrollToTop.
    if (target == contentOffset()) return;
    setContentOffset(target, true);
    if (d) d->scrollViewDidScrollToTop(*this);
}

// ---- dragging

double ScrollView::rubberBand(double raw, double lo, double hi) const {
    // Half of the overshoot shows: with lo at 0, a raw offset of -40 gives -20. Without bouncing
    // the offset stops at the end.
    if (raw < lo) return bounces_ ? lo - (lo - raw) / 2 : lo;
    if (raw > hi) return bounces_ ? hi + (raw - hi) / 2 : hi;
    return raw;
}

void ScrollView::handlePan() {
    auto keep = weak_from_this().lock();   // a delegate may let go of this view
    switch (pan_->state()) {
        // Falls through so that the distance the finger has covered by the time the pan is
        // recognised moves the content at once.
        case GestureRecognizer::State::Began: beginDragging(); [[fallthrough]];
        case GestureRecognizer::State::Changed: {
            if (!dragging_) return;
            gfx::Point t = pan_->translationInView(this);
            gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset(), p = contentOffset();
            gfx::Point next = p;
            // The offset is worked out from the drag's start each time, so the halving in
            // rubberBand() does not build up between changes. The translation is subtracted
            // because content follows the finger: from 100, a pull down by 30 gives 70.
            if (canScrollHorizontally()) next.x = rubberBand(dragStartOffset_.x - t.x, lo.x, hi.x);
            if (canScrollVertically()) next.y = rubberBand(dragStartOffset_.y - t.y, lo.y, hi.y);
            moveOffset(next);
            break;
        }
        case GestureRecognizer::State::Ended:
        case GestureRecognizer::State::Cancelled: endDragging(); break;
        default: break;
    }
}

void ScrollView::beginDragging() {
    stopScrollAnimation();
    if (decelerating_) stopMotion(false);
    // Offsets past the ends are undone by the rubber band when the drag starts from them.
    gfx::Point p = contentOffset(), lo = minimumContentOffset(), hi = maximumContentOffset();
    // This is the inverse of rubberBand() while bouncing: an offset of -20 with the end at 0
    // becomes -40, which is halved to -20 again, so content caught in mid-spring does not jump.
    auto unband = [](double v, double a, double b) { return v < a ? a - (a - v) * 2 : v > b ? b + (v - b) * 2 : v; };
    dragStartOffset_ = {unband(p.x, lo.x, hi.x), unband(p.y, lo.y, hi.y)};
    dragging_ = true;
    showIndicators();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::endDragging() {
    if (!dragging_) return;
    dragging_ = false;
    gfx::Point v = pan_->velocityInView(this);
    // The offset runs against the finger, hence the sign change. An axis that cannot scroll gets
    // no speed.
    velocity_ = {canScrollHorizontally() ? -v.x : 0, canScrollVertically() ? -v.y : 0};
    if (std::abs(velocity_.x) < kMinimumVelocity) velocity_.x = 0;
    if (std::abs(velocity_.y) < kMinimumVelocity) velocity_.y = 0;
    gfx::Point p = contentOffset(), lo = minimumContentOffset(), hi = maximumContentOffset();
    bool outside = p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y;
    // Outside the range even a release at no speed counts as decelerating, since the spring has to
    // bring the content back.
    bool willDecelerate = outside || velocity_.x != 0 || velocity_.y != 0;
    // The delegate often changes the insets here (pull to refresh): the motion that follows
    // settles against the new ones.
    releasing_ = true;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    releasing_ = false;
    if (dragging_) return;   // a new drag began from inside the call
    p = contentOffset(), lo = minimumContentOffset(), hi = maximumContentOffset();
    outside = p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y;
    // New insets can leave the offset outside after false was announced, and then motion starts
    // all the same. After true it starts even with nothing left to settle, and the first step then
    // reports the end.
    if (!willDecelerate && !outside) {
        hideIndicatorsLater();
        return;
    }
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    // The delegate may have cleared decelerating_, for instance by starting an animated offset
    // change, and then the timer must not start.
    if (decelerating_) startMotion();
}

// ---- motion

void ScrollView::startMotion() {
    if (motion_) motion_->invalidate();
    // Reset here so that the first step does not count the time since an earlier motion.
    lastStep_ = sys::RunLoop::main().now();
    motion_ = sys::Timer::scheduled(kFrameInterval, true, [this](sys::Timer&) { step(); });
}

void ScrollView::step() {
    auto keep = weak_from_this().lock();   // a delegate may let go of this view
    double now = sys::RunLoop::main().now();
    // A stalled loop is caught up by one second at most, which also limits the work below to about
    // 250 sub-steps.
    double elapsed = std::min(now - lastStep_, 1.0);
    lastStep_ = now;
    gfx::Point p = contentOffset();
    gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Critical damping for a unit mass, about 26.8 here: the quickest return that does not swing.
    const double damping = 2 * std::sqrt(kSpringStiffness);
    // Small fixed steps keep the spring stable whatever the timer's pace.
    auto axis = [&](double& x, double& v, double a, double b) {
        // A tick of 1/60 s makes 5 sub-steps of about 3.3 ms. If no time has passed, n is still 1,
        // so the division below holds.
        int n = std::max(1, int(std::ceil(elapsed / 0.004)));
        double dt = elapsed / n;
        for (int i = 0; i < n; ++i) {
            // The target is the nearer end, or x itself inside the range, so comparing the two
            // chooses between spring and free glide.
            double target = std::clamp(x, a, b);
            if (x != target) {
                if (!bounces_) {
                    x = target, v = 0;
                    break;
                }
                // The new velocity moves x in the same sub-step (semi-implicit Euler), which keeps
                // a spring steadier than using the old one.
                v += (-kSpringStiffness * (x - target) - damping * v) * dt;
                double before = x - target;
                x += v * dt;
                // Settled at the end it springs back to, or back inside the range on its way.
                bool crossed = (x - target) * before <= 0;
                // The product is zero or negative once x has reached or passed the end: from -1 to
                // 0.3 around 0 it is -0.3. Clearing the speed there keeps the spring from throwing
                // content on into the range.
                if (crossed || (std::abs(x - target) < kSettleDistance && std::abs(v) < kMinimumVelocity)) {
                    x = target, v = 0;
                }
            } else {
                // The decay depends on time, not on the number of sub-steps; after one second
                // about 13.5 % of the speed is left.
                v *= std::pow(kDecelerationPerMs, dt * 1000);
                x += v * dt;
                // A glide that has just left the range keeps even a small speed, which the spring
                // then takes over.
                if (std::abs(v) < kMinimumVelocity && std::clamp(x, a, b) == x) v = 0;
            }
        }
    };
    axis(p.x, velocity_.x, lo.x, hi.x);
    axis(p.y, velocity_.y, lo.y, hi.y);
    moveOffset(p);
    if (!decelerating_) return;   // stopped from a delegate call
    // The move may have changed insets or offset through the delegate. If the offset now lies
    // outside, the timer runs on and the spring settles it.
    lo = minimumContentOffset(), hi = maximumContentOffset(), p = contentOffset();
    bool inside = std::clamp(p.x, lo.x, hi.x) == p.x && std::clamp(p.y, lo.y, hi.y) == p.y;
    if (inside && velocity_.x == 0 && velocity_.y == 0) stopMotion(true);
}

void ScrollView::stopMotion(bool finished) {
    if (motion_) motion_->invalidate();
    motion_.reset();
    velocity_ = {};
    decelerating_ = false;
    hideIndicatorsLater();
    // The state is cleared by now, so the delegate sees isDecelerating() as false and may start a
    // new motion. A motion cut short by a drag or an animated change is not reported.
    if (finished) {
        if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    }
}

// ---- indicators

void ScrollView::setShowsVerticalScrollIndicator(bool on) {
    showsVertical_ = on;
    if (on && !vertical_) {
        // The member is set before addSubview(), so didAddSubview() can recognise the indicator as
        // its own.
        vertical_ = std::make_shared<View>();
        vertical_->setUserInteractionEnabled(false);
        vertical_->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
        vertical_->setCornerRadius(kIndicatorThickness / 2);
        vertical_->setAlpha(indicatorsShown_ ? 1 : 0);
        addSubview(vertical_);
    } else if (!on && vertical_) {
        vertical_->removeFromSuperview();
        vertical_.reset();
    }
    placeIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool on) {
    showsHorizontal_ = on;
    if (on && !horizontal_) {
        horizontal_ = std::make_shared<View>();
        horizontal_->setUserInteractionEnabled(false);
        horizontal_->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
        horizontal_->setCornerRadius(kIndicatorThickness / 2);
        horizontal_->setAlpha(indicatorsShown_ ? 1 : 0);
        addSubview(horizontal_);
    } else if (!on && horizontal_) {
        horizontal_->removeFromSuperview();
        horizontal_.reset();
    }
    placeIndicators();
}

void ScrollView::showIndicators() {
    if (indicatorHide_) indicatorHide_->invalidate();
    indicatorHide_.reset();
    indicatorsShown_ = true;
    placeIndicators();
    if (vertical_) vertical_->setAlpha(canScrollVertically() ? 1 : 0);
    // Insets or alwaysBounceHorizontal_ alone do not bring up this indicator; the content itself
    // must be wider than the view.
    if (horizontal_) horizontal_->setAlpha(canScrollHorizontally() && contentSize_.width > bounds().width() ? 1 : 0);
}

void ScrollView::hideIndicatorsLater() {
    // Each call starts the delay afresh, so an earlier hide cannot cut short the latest showing.
    if (indicatorHide_) indicatorHide_->invalidate();
    indicatorHide_ = sys::Timer::scheduled(kIndicatorFadeDelay, false, [this](sys::Timer&) {
        indicatorHide_.reset();
        indicatorsShown_ = false;
        animate(0.2, [this] {
            if (vertical_) vertical_->setAlpha(0);
            if (horizontal_) horizontal_->setAlpha(0);
        });
    });
}

void ScrollView::flashScrollIndicators() {
    showIndicators();
    // While something moves, the end of that motion schedules the hide.
    if (!dragging_ && !decelerating_ && !scrollAnimation_) hideIndicatorsLater();
}

void ScrollView::placeIndicators() {
    gfx::Rect b = bounds();
    // The area starts at the content offset, so the indicators stay in place on screen while the
    // content moves beneath them.
    gfx::Rect area = b.inset(indicatorInsets_);
    if (vertical_) {
        double content = std::max(contentSize_.height + contentInset_.top + contentInset_.bottom, 1.0);
        // The length is the visible share of the area: 400 high with content of 1600 gives 100.
        double length = std::clamp(area.height() * area.height() / content, 7.0, area.height());
        double range = std::max(maximumContentOffset().y - minimumContentOffset().y, 1.0);
        // Offset 300 in a range of 1200 gives 0.25, which puts a bar of 100 in an area of 400 at
        // 75 from its top. The clamp holds the bar inside the area during a bounce, and the floor
        // of 1 on the range avoids dividing by zero when the content fits.
        double f = std::clamp((b.y() - minimumContentOffset().y) / range, 0.0, 1.0);
        vertical_->setFrame({area.maxX() - kIndicatorThickness - 1, area.y() + (area.height() - length) * f,
                             kIndicatorThickness, length});
    }
    if (horizontal_) {
        double content = std::max(contentSize_.width + contentInset_.left + contentInset_.right, 1.0);
        double length = std::clamp(area.width() * area.width() / content, 7.0, area.width());
        double range = std::max(maximumContentOffset().x - minimumContentOffset().x, 1.0);
        double f = std::clamp((b.x() - minimumContentOffset().x) / range, 0.0, 1.0);
        horizontal_->setFrame({area.x() + (area.width() - length) * f, area.maxY() - kIndicatorThickness - 1, length,
                               kIndicatorThickness});
    }
}

void ScrollView::keepIndicatorsInFront() {
    // Keeps a reordering that leads back here from starting another one.
    if (arranging_) return;
    arranging_ = true;
    if (horizontal_ && subviews().back() != horizontal_) bringSubviewToFront(horizontal_.get());
    // Comes last so that the vertical indicator ends up above the horizontal one.
    if (vertical_ && subviews().back() != vertical_) bringSubviewToFront(vertical_.get());
    arranging_ = false;
}

void ScrollView::didAddSubview(View* subview) {
    View::didAddSubview(subview);
    if (subview != vertical_.get() && subview != horizontal_.get()) keepIndicatorsInFront();
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    placeIndicators();
}

}  // namespace ui
