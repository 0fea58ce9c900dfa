/*
 * Runs a drawer from two stacked containers: the left screen lies below, and the centre container
 * slides right to uncover it. Opening, closing and toggling go through slide, which updates open_,
 * the left screen's appearance calls and the centre's position together. A drag moves the centre
 * directly and leaves open_ alone until release, when it either calls slide or settles back. The
 * left view is put in its container by whichever comes first: the delayed load, a slide or a drag.
 */
#include "ui/DrawerController.h"

#include <algorithm>

#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/DrawerPanGestureRecognizer.h"
#include "ui/DrawerShadowView.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

namespace ui {

namespace {
constexpr double kFlickVelocity = 300;   // points per second that decide a released drag
}

DrawerController::DrawerController(std::shared_ptr<ViewController> center, std::shared_ptr<ViewController> left)
    : center_(std::move(center)), left_(std::move(left)) {
    if (center_) addChildViewController(center_);
    if (left_) addChildViewController(left_);
}

// The left screen is listed from the start of an opening slide until a closing one finishes, so it
// still counts while it is being covered.
std::vector<ViewController*> DrawerController::appearanceChildren() const {
    std::vector<ViewController*> out;
    if (center_) out.push_back(center_.get());
    if (left_ && leftShowing_) out.push_back(left_.get());
    return out;
}

bool DrawerController::shouldAutorotate() const {
    return center_ ? center_->shouldAutorotate() : ViewController::shouldAutorotate();
}

unsigned DrawerController::supportedInterfaceOrientations() const {
    return center_ ? center_->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

void DrawerController::loadView() {
    gfx::Rect bounds = Screen::mainScreen().bounds();
    auto view = std::make_shared<View>(bounds);
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view->setBackgroundColor(gfx::Color::black());
    leftContainer_ = std::make_shared<View>(bounds);
    leftContainer_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    leftContainer_->setHidden(true);
    centreContainer_ = std::make_shared<View>(bounds);
    centreContainer_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // The left container goes in first, so the centre covers it.
    view->addSubview(leftContainer_);
    view->addSubview(centreContainer_);
    auto shadow = std::make_shared<DrawerShadowView>();
    // Spans x from -8 to 0 in the centre container, just outside its left edge, and so travels
    // with it.
    shadow->setFrame({-DrawerShadowView::width, 0, DrawerShadowView::width, bounds.height()});
    shadow->setAutoresizingMask(FlexibleHeight);
    centreContainer_->addSubview(shadow);

    // The controller holds the recognisers, so a strong capture in their callbacks would form a
    // cycle and keep it alive.
    auto weak = weakSelf<DrawerController>();
    pan_ = std::make_shared<DrawerPanGestureRecognizer>([weak](GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handlePan(g);
    });
    // setPanEnabled may have been called before there was a recogniser; the stored choice is
    // applied here.
    pan_->setEnabled(panEnabled_);
    centreContainer_->addGestureRecognizer(pan_);
    tap_ = std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer& g) {
        if (g.state() != GestureRecognizer::Recognized) return;
        if (auto self = weak.lock()) self->closeSide(true);
    });
    // Off until updateInteraction finds the drawer open.
    tap_->setEnabled(false);
    centreContainer_->addGestureRecognizer(tap_);
    setView(view);
    if (center_) {
        auto cv = center_->view();
        cv->setFrame(centreContainer_->bounds());
        cv->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        centreContainer_->addSubview(cv);
    }
}

void DrawerController::viewDidAppear(bool animated) {
    (void)animated;
    // Schedules the left view's loading once, on the first showing with a left screen.
    if (firstShown_ || !left_) return;
    firstShown_ = true;
    auto self = std::static_pointer_cast<DrawerController>(shared_from_this());
    sys::RunLoop::main().performAfterDelay<DrawerController>(leftLoadDelay, self, [](DrawerController& drawer) {
        auto lv = drawer.left_->view();
        // A slide or a drag may have placed the view during the delay; then its frame is left
        // alone.
        if (lv->superview() != drawer.leftContainer_.get()) {
            lv->setFrame(drawer.leftContainer_->bounds());
            lv->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
            drawer.leftContainer_->addSubview(lv);
        }
    });
}

// How far the centre moves when open: a width of 320 with leftSize 80 gives 240, and a view
// narrower than leftSize gives 0. Before the view is loaded the screen's width stands in, so
// asking doesn't load it.
double DrawerController::openOffset() const {
    double width = isViewLoaded() ? const_cast<DrawerController*>(this)->view()->bounds().width()
                                  : Screen::mainScreen().bounds().width();
    return std::max(0.0, width - leftSize_);
}

void DrawerController::setLeftSize(double size) {
    leftSize_ = std::max(0.0, size);
    // An open drawer jumps to its new offset without animation.
    if (open_ && isViewLoaded()) setCentreOffset(openOffset());
}

void DrawerController::setPanEnabled(bool enabled) {
    panEnabled_ = enabled;
    if (pan_) pan_->setEnabled(enabled);
}

void DrawerController::setCentreOffset(double x) {
    gfx::Rect b = view()->bounds();
    // Positions by the centre point: with a width of 320, an offset of 240 puts it at 160 + 240 =
    // 400. handlePan reverses this sum to read the offset back.
    centreContainer_->setCenter({b.width() / 2 + x, b.height() / 2});
}

void DrawerController::updateInteraction() {
    // While open, touches on the visible strip of the centre belong to the drawer (tap to close).
    if (center_ && center_->isViewLoaded()) center_->view()->setUserInteractionEnabled(!open_);
    // There is no recogniser before loadView has run.
    if (tap_) tap_->setEnabled(open_);
}

void DrawerController::openLeftSide(bool animated, std::function<void()> completion) {
    slide(true, animated, std::move(completion));
}

void DrawerController::closeSide(bool animated, std::function<void()> completion) {
    slide(false, animated, std::move(completion));
}

void DrawerController::toggleLeftSide(bool animated, std::function<void()> completion) {
    slide(!open_, animated, std::move(completion));
}

void DrawerController::slide(bool open, bool animated, std::function<void()> completion) {
    // Without a left screen, a request to open becomes a close.
    if (!left_) open = false;
    // Called for its side effect: the containers used below are created in loadView.
    view();
    // The left screen gets appearance calls when the drawer itself is on screen or coming on. The
    // value is captured by done, so the begin and end calls depend on the same answer.
    bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    bool changes = open != open_;
    if (open) {
        auto lv = left_->view();
        if (lv->superview() != leftContainer_.get()) {
            lv->setFrame(leftContainer_->bounds());
            lv->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
            leftContainer_->addSubview(lv);
        }
        leftContainer_->setHidden(false);
        leftShowing_ = true;
        if (visible) left_->beginAppearanceTransition(true, animated);
    } else if (left_ && visible && (changes || left_->appearance() == Appearance::Appearing)) {
        left_->beginAppearanceTransition(false, animated);
    }
    // Set before the animation ends, so isSideOpen and a following toggle go by the new target.
    open_ = open;
    updateInteraction();
    double target = open ? openOffset() : 0;
    // A later slide may have overtaken this one. If a close starts while the drawer is opening,
    // open_ is false when the opening's callback runs with open true, so it skips the bookkeeping.
    // The caller's completion runs either way, even if the drawer is gone.
    auto done = [weak = weakSelf<DrawerController>(), open, visible, completion = std::move(completion)](bool) {
        auto self = weak.lock();
        if (self && self->open_ == open) {
            if (!open) self->leftShowing_ = false;
            if (visible && self->left_) self->left_->endAppearanceTransition();
            // Hidden only once the centre has slid back; doing it earlier would blank the left
            // screen during the animation.
            if (!open) self->leftContainer_->setHidden(true);
        }
        if (completion) completion();
    };
    // Without animation, completion runs before slide returns.
    if (!animated) {
        setCentreOffset(target);
        done(true);
        return;
    }
    animate(slideDuration, AnimationCurve::EaseOut, [this, target] { setCentreOffset(target); }, std::move(done));
}

void DrawerController::handlePan(GestureRecognizer& recognizer) {
    // The cast holds because handlePan is bound to pan_ alone, which is a pan recogniser.
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    double width = openOffset();
    switch (pan.state()) {
        case GestureRecognizer::State::Began: {
            // The offset at the start of the drag, so a drag from the open position continues from
            // there.
            panStart_ = centreContainer_->center().x - view()->bounds().width() / 2;
            if (!open_ && left_) {
                auto lv = left_->view();
                if (lv->superview() != leftContainer_.get()) {
                    lv->setFrame(leftContainer_->bounds());
                    leftContainer_->addSubview(lv);
                }
                // The drag uncovers the left screen before it is decided whether the drawer opens,
                // so the container must already be visible.
                leftContainer_->setHidden(false);
            }
            break;
        }
        case GestureRecognizer::State::Changed: {
            if (!left_) return;
            // Keeps the centre between closed and fully open: from 0 with width 240, a drag of 300
            // stops at 240 and one of -50 at 0. std::clamp needs its bounds in order, which
            // openOffset guarantees by not going below 0.
            double x = std::clamp(panStart_ + pan.translationInView(view().get()).x, 0.0, width);
            setCentreOffset(x);
            break;
        }
        case GestureRecognizer::State::Ended:
        case GestureRecognizer::State::Cancelled: {
            double x = centreContainer_->center().x - view()->bounds().width() / 2;
            double vx = pan.velocityInView(view().get()).x;
            // A fast release decides by direction, a slow one by position. With width 240, a
            // release at 400 points per second to the right opens even at x = 20; at 100 it opens
            // only beyond x = 120.
            bool open = vx > kFlickVelocity ? true : vx < -kFlickVelocity ? false : x > width / 2;
            // The drawer returns to the side it was on, so the centre is moved back without
            // appearance calls.
            if (open == open_) {
                animate(slideDuration, AnimationCurve::EaseOut,
                        [this, target = open ? width : 0.0] { setCentreOffset(target); },
                        [weak = weakSelf<DrawerController>()](bool) {
                            // Checked when the animation ends, since the drawer may have been
                            // opened in the meantime.
                            if (auto self = weak.lock(); self && !self->open_) self->leftContainer_->setHidden(true);
                        });
            } else {
                slide(open, true, {});
            }
            break;
        }
        default: break;
    }
}

void DrawerController::setCenterViewController(std::shared_ptr<ViewController> center, bool animated) {
    if (!center || center == center_) return;
    auto old = center_;
    addChildViewController(center);
    center_ = center;
    // With no view yet the swap is enough; loadView places whichever centre is current.
    if (!isViewLoaded()) {
        if (old) old->removeFromParentViewController();
        return;
    }
    bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    auto cv = center_->view();
    cv->setFrame(centreContainer_->bounds());
    cv->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Both begin calls come before the view tree changes and both end calls after it, so each
    // screen's transition encloses its move.
    if (visible) {
        if (old) old->beginAppearanceTransition(false, animated);
        center_->beginAppearanceTransition(true, animated);
    }
    // The new view goes in before the old one comes out, so the container isn't left empty
    // between.
    centreContainer_->addSubview(cv);
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    if (visible) {
        if (old) old->endAppearanceTransition();
        center_->endAppearanceTransition();
    }
    if (old) old->removeFromParentViewController();
    // If the drawer is open, the new centre's view must stop taking touches as the old one did.
    updateInteraction();
}

}  // namespace ui
