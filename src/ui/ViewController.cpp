/*
 * Runs a screen's life: it loads the view on demand, moves the screen through its appearance
 * states, and links it to parents, children and presented screens. Each appearance change is a
 * begin and end pair, which fires the will and did hooks and forwards to children whose views are
 * inside this one. Presenting and dismissing begin the pair for both screens, move the views, and
 * end it when the slide finishes. A screen that nothing else manages gets its appearance calls
 * from its view entering or leaving a window. Owning links are shared pointers, while parent_ and
 * presenting_ are raw and must be cleared by hand.
 */
#include "ui/ViewController.h"

#include <algorithm>

#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/DrawerController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // Children, the presented screen and the view may be shared elsewhere and live on, so their
    // links back to this object are cut.
    for (auto& child : children_) child->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
    if (view_) view_->setOwner({});
}

// ---- view

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        // Covers a loadView that left view_ empty. The view is in place before viewDidLoad runs,
        // so calling view() from there returns it instead of loading again. A view installed
        // earlier through setView is returned without viewDidLoad being called here.
        if (!view_) setView(std::make_shared<View>(Screen::mainScreen().bounds()));
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() { setView(std::make_shared<View>(Screen::mainScreen().bounds())); }

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ == view) return;
    // The replaced view must stop reporting window changes to this screen. The view refers back
    // weakly, so screen and view do not keep each other alive.
    if (view_) view_->setOwner({});
    view_ = std::move(view);
    if (view_) view_->setOwner(weakSelf<Responder>());
}

Responder* ViewController::nextResponder() const {
    // Goes to the superview and not to the view, because the view itself names this screen as its
    // next responder and the chain would loop.
    if (view_ && view_->superview()) return view_->superview();
    return nullptr;
}

// ---- appearance

std::vector<ViewController*> ViewController::appearanceChildren() const {
    std::vector<ViewController*> out;
    if (!view_) return out;
    for (auto& child : children_) {
        // Children kept off screen by a container are left out, and testing for a loaded view
        // first avoids loading one just to ask.
        if (child->isViewLoaded() && child->view_->isDescendantOfView(view_.get())) out.push_back(child.get());
    }
    return out;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // Repeated calls stop here and do not reach the children either. Reversing midway is
        // allowed: a begin for disappearing, a begin for appearing and then an end fire
        // viewWillDisappear, viewWillAppear and viewDidAppear, with no viewDidDisappear.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        view();
        appearance_ = Appearance::Appearing;
        transitionAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        transitionAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // The list is built after the hook above, so a child whose view was added in viewWillAppear is
    // included.
    for (auto* child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        // The state changes before the hook, so a nested or second end call finds nothing to
        // finish. transitionAnimated_ carries the flag over from the matching begin.
        appearance_ = Appearance::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        return;
    }
    for (auto* child : appearanceChildren()) child->endAppearanceTransition();
}

bool ViewController::managedByContainer() const {
    // True while someone else sends the appearance calls. dismissing_ covers the time after
    // presenting_ is cleared while the view is still sliding out.
    return parent_ || presenting_ || windowRoot_ || dismissing_;
}

void ViewController::ownedViewWillMoveToWindow(View& view, Window* window) {
    if (&view != view_.get() || managedByContainer()) return;
    // Begins while the view is still in its window; ownedViewDidMoveToWindow ends the transition
    // once it has left.
    if (!window && appearance_ == Appearance::Appeared) beginAppearanceTransition(false, false);
}

void ViewController::ownedViewDidMoveToWindow(View& view, Window* window) {
    if (&view != view_.get() || managedByContainer()) return;
    if (!window) {
        endAppearanceTransition();
        return;
    }
    // autoAppearPending_ folds several moves before the next run loop turn into one posted task.
    if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing || autoAppearPending_) return;
    // The screen that added the view finishes its own set-up first, as on the phone.
    autoAppearPending_ = true;
    // The weak reference lets the screen be destroyed while the task waits. Conditions are tested
    // again inside, since by then the view may have left the window or a container may have taken
    // over.
    sys::RunLoop::main().post([weak = weakSelf<ViewController>()] {
        auto self = weak.lock();
        if (!self) return;
        self->autoAppearPending_ = false;
        if (!self->view_ || !self->view_->window() || self->managedByContainer()) return;
        if (self->appearance_ == Appearance::Appeared) return;
        self->beginAppearanceTransition(true, false);
        self->endAppearanceTransition();
    });
}

// ---- orientation

InterfaceOrientation ViewController::preferredInterfaceOrientationForPresentation() const {
    unsigned mask = supportedInterfaceOrientations();
    // The order of this list is the preference: a mask with both landscape sides gives
    // LandscapeRight. An empty mask falls through to Portrait.
    for (auto o : {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeRight,
                   InterfaceOrientation::LandscapeLeft, InterfaceOrientation::PortraitUpsideDown}) {
        if (mask & maskFor(o)) return o;
    }
    return InterfaceOrientation::Portrait;
}

bool ViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
    return supportedInterfaceOrientations() & maskFor(orientation);
}

// ---- titles

void ViewController::setTitle(std::string title) {
    title_ = title;
    navigationItem().setTitle(std::move(title));
}

NavigationItem& ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_unique<NavigationItem>();
    return *navigationItem_;
}

// ---- containment

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this) return;
    if (child->parent_ == this) return;
    // Leaving the old parent first keeps a screen in one children_ list at a time. Just the links
    // change here; placing the view and sending appearance calls are up to the container.
    child->removeFromParentViewController();
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    auto* parent = parent_;
    if (!parent) return;
    parent_ = nullptr;
    // Keeps this screen alive until its parent has let go, even when the parent held the last reference.
    auto self = weakSelf<ViewController>().lock();
    auto& list = parent->children_;
    list.erase(std::remove_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; }), list.end());
}

NavigationController* ViewController::navigationController() const {
    // Starts at the parent, so a navigation controller does not find itself. Presentation links
    // are not followed, so a presented screen without a parent gets null.
    for (auto* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    }
    return nullptr;
}

DrawerController* ViewController::drawerController() const {
    for (auto* p = parent_; p; p = p->parent_) {
        if (auto* drawer = dynamic_cast<DrawerController*>(p)) return drawer;
    }
    return nullptr;
}

// ---- presentation

ViewController* ViewController::presentationContext() {
    // Climbs to the outermost container, then to the top of its presented chain. If a child's
    // container already presents B, a screen presented from that child is stacked on B.
    ViewController* ctx = this;
    while (ctx->parent_) ctx = ctx->parent_;
    while (ctx->presented_) ctx = ctx->presented_.get();
    return ctx;
}

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool animated) {
    presentViewController(std::move(controller), animated);
}

void ViewController::dismissModalViewControllerAnimated(bool animated) { dismissViewControllerAnimated(animated); }

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                          std::function<void()> completion) {
    // A screen that is already presented or contained is refused, and completion is not called.
    if (!controller || controller->presenting_ || controller->parent_ || controller.get() == this) return;
    ViewController* ctx = presentationContext();
    // Catches a child trying to present its own outermost container.
    if (ctx == controller.get()) return;
    Window* window = ctx->isViewLoaded() ? ctx->view_->window() : nullptr;
    ctx->presented_ = controller;
    controller->presenting_ = ctx;
    if (!window) {
        // Nothing on screen to cover: the link is kept so that dismissal still works.
        if (completion) completion();
        return;
    }
    controller->beingPresented_ = true;
    // Keeps the presenter's orientation if the new screen supports it. A portrait presenter and a
    // mask with just the landscape sides give LandscapeRight by default.
    InterfaceOrientation o = ctx->interfaceOrientation_;
    unsigned mask = controller->supportedInterfaceOrientations();
    if (!(mask & maskFor(o))) o = controller->preferredInterfaceOrientationForPresentation();
    if (!(mask & maskFor(o))) o = InterfaceOrientation::Portrait;
    auto view = controller->view();
    window->placeFullScreen(*view, o);
    controller->interfaceOrientation_ = o;

    // Both begin calls come before the view enters the window. presenting_ is already set, so the
    // window hooks do not send the new screen a second set of calls.
    ctx->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->addSubview(view);
    if (o != ctx->interfaceOrientation_) Application::shared().setStatusBarOrientation(o, false);

    // Weak references, so a running slide does not keep either screen alive.
    auto finish = [weakCtx = ctx->weakSelf<ViewController>(), weakVc = controller->weakSelf<ViewController>(),
                   completion = std::move(completion)](bool) {
        auto vc = weakVc.lock();
        auto ctxPtr = weakCtx.lock();
        if (vc) vc->beingPresented_ = false;
        // The presenter's view leaves the window while covered, so it is neither drawn nor hit.
        if (vc && ctxPtr && vc->presenting_ == ctxPtr.get() && ctxPtr->view_) ctxPtr->view_->removeFromSuperview();
        // For a presenter that nothing manages, removing its view has already ended the
        // transition, and this call then does nothing.
        if (ctxPtr) ctxPtr->endAppearanceTransition();
        if (vc) vc->endAppearanceTransition();
        if (completion) completion();
    };
    if (animated) {
        // The view starts one window height below its place and slides up: with a target y of 240
        // and a height of 480 it starts at 720.
        gfx::Point target = view->center();
        double height = window->bounds().height();
        view->setCenter({target.x, target.y + height});
        animate(presentationDuration, AnimationCurve::EaseOut, [view, target] { view->setCenter(target); },
                std::move(finish));
    } else {
        finish(true);
    }
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    std::shared_ptr<ViewController> shown;
    ViewController* ctx = nullptr;
    // A screen that presents something dismisses that; otherwise the nearest presented screen
    // among itself and its parents goes. If A presents B and B presents C, calling this on B or C
    // removes C, and calling it on A removes B.
    if (presented_) {
        ctx = this;
        shown = presented_;
    } else {
        ViewController* c = this;
        while (c && !c->presenting_) c = c->parent_;
        if (!c) return;   // nothing presented here: a repeated dismissal ends here
        ctx = c->presenting_;
        shown = ctx->presented_;
    }
    if (!shown) return;
    // Screens stacked higher go first, without animation. This also puts the covered view of shown
    // back in the window, so the window lookup below can find it.
    if (shown->presented_) shown->dismissViewControllerAnimated(false);

    // The links are cut before the slide starts, so a repeated call does not dismiss the same
    // screen twice. shown holds the reference that presented_ gives up.
    ctx->presented_.reset();
    shown->presenting_ = nullptr;
    shown->dismissing_ = true;
    Window* window = shown->isViewLoaded() ? shown->view_->window() : nullptr;
    if (!window) {
        shown->dismissing_ = false;
        if (completion) completion();
        return;
    }
    auto ctxView = ctx->view();
    // The presenter's view was taken out when it was covered, so it goes back underneath to be
    // revealed. After a dismissal during the opening slide it may still be there.
    if (ctxView->superview() != window) window->insertSubviewBelow(ctxView, shown->view_.get());
    shown->beginAppearanceTransition(false, animated);
    ctx->beginAppearanceTransition(true, animated);
    if (shown->interfaceOrientation_ != ctx->interfaceOrientation_) {
        Application::shared().setStatusBarOrientation(ctx->interfaceOrientation_, false);
    }

    // shown is captured strongly because nothing else may own the screen until its view has slid
    // out.
    auto finish = [shown, weakCtx = ctx->weakSelf<ViewController>(), completion = std::move(completion)](bool) {
        // Removed while dismissing_ is still set, so the window hooks leave the end of the
        // transition to the calls below.
        if (shown->view_) shown->view_->removeFromSuperview();
        shown->dismissing_ = false;
        shown->interfaceOrientation_ = InterfaceOrientation::Portrait;
        shown->endAppearanceTransition();
        if (auto c = weakCtx.lock()) c->endAppearanceTransition();
        if (completion) completion();
    };
    if (animated) {
        auto view = shown->view_;
        gfx::Point from = view->center();
        double height = window->bounds().height();
        animate(presentationDuration, AnimationCurve::EaseIn,
                [view, from, height] { view->setCenter({from.x, from.y + height}); }, std::move(finish));
    } else {
        // Without animation everything, including completion, runs before this method returns; the
        // nested dismissal above depends on that.
        finish(true);
    }
}

}  // namespace ui
