/*
 * Keeps a list of screens and shows the last one under a shared bar, sliding views sideways when
 * the top changes. Push, pop and replace update the list first and then hand over to the
 * transition step, because the bar's contents and the final clean-up are read from the new list.
 * Until the view is loaded only the list and the parent links change; loading then builds the
 * container and inserts whichever screen is on top. Screens that leave during a slide lose their
 * parent only once it has finished.
 */
#include "ui/NavigationController.h"

#include <algorithm>
#include <cmath>

#include "sys/Settings.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationContainerView.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace ui {

namespace {
// atof reads just the leading number, so "7.1.2" counts as 7.1, and text without a number gives 0,
// which means an older system.
bool modernSystem() { return std::atof(sys::Settings::shared().systemVersion().c_str()) >= 7.0; }

// A full turn is as good as none (screens turn back by 2 pi).
bool unturned(const gfx::AffineTransform& t) {
    // The sine of 2 pi comes out near -2.4e-16 in doubles, so an exact comparison would take a
    // full turn for a turned view.
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    return near(t.a, 1) && near(t.b, 0) && near(t.c, 0) && near(t.d, 1) && near(t.tx, 0) && near(t.ty, 0);
}
}  // namespace

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (!root) return;
    addChildViewController(root);
    stack_.push_back(std::move(root));
}

NavigationBar& NavigationController::navigationBar() {
    // Made on first use, so the bar can be configured before the view is loaded; loadView then
    // adds this same bar.
    if (!bar_) bar_ = std::make_shared<NavigationBar>();
    return *bar_;
}

ViewController* NavigationController::visibleViewController() const {
    if (auto* p = presentedViewController()) return p;
    return topViewController();
}

bool NavigationController::onScreen() const {
    return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

std::vector<ViewController*> NavigationController::appearanceChildren() const {
    if (auto* top = topViewController()) return {top};
    return {};
}

void NavigationController::loadView() {
    auto view = std::make_shared<NavigationContainerView>(Screen::mainScreen().bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view->setLayoutHandler([weak = weakSelf<NavigationController>()] {
        if (auto self = weak.lock()) self->layoutContent();
    });
    // The view must be set before layoutContent runs below, since that returns at once while no
    // view is loaded.
    setView(view);
    auto& bar = navigationBar();
    bar.setAutoresizingMask(FlexibleWidth);
    view->addSubview(bar_);
    bar.setHidden(barHidden_);
    for (auto& c : stack_) {
        if (c->parentViewController() != this) addChildViewController(c);
    }
    layoutContent();
    if (auto* top = topViewController()) {
        place(*top);
        view->insertSubviewBelow(top->view(), bar_.get());
    }
    showTopItem();
}

// With a view 480 points high, a shown status bar and an opaque bar that the screen does not
// extend under, top is 20 + 44 = 64 and the height is 416; a screen that extends gets 0 and 480.
// With the bar hidden, systems before 7 still start below the status bar, newer ones at 0.
gfx::Rect NavigationController::contentFrameFor(const ViewController& controller) const {
    gfx::Rect b = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds()
                                 : Screen::mainScreen().bounds();
    double status = Application::shared().statusBarHidden() ? 0 : Application::statusBarHeight;
    double top = 0;
    if (!barHidden_) {
        double barBottom = status + NavigationBar::height;
        bool translucent = bar_ ? bar_->translucent() : true;
        bool extends = modernSystem() && (controller.edgesForExtendedLayout() & RectEdgeTop) &&
                       (translucent || controller.extendedLayoutIncludesOpaqueBars());
        top = extends ? 0 : barBottom;
    } else if (!modernSystem()) {
        top = status;
    }
    // A view shorter than top gets a height of zero, not a negative one.
    return {0, top, b.width(), std::max(0.0, b.height() - top)};
}

void NavigationController::place(ViewController& controller) {
    auto view = controller.view();
    gfx::Rect frame = contentFrameFor(controller);
    // A screen that turned its own view keeps its turn and size; only its centre follows.
    if (unturned(view->transform())) {
        view->setFrame(frame);
    } else {
        view->setCenter(frame.center());
    }
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

void NavigationController::layoutContent() {
    if (!isViewLoaded() || !bar_) return;
    double status = Application::shared().statusBarHidden() ? 0 : Application::statusBarHeight;
    bar_->setFrame({0, status, view()->bounds().width(), NavigationBar::height});
    // A top screen whose view is not in the container yet is skipped here; loadView and transition
    // place it when they insert it.
    if (auto* top = topViewController(); top && top->isViewLoaded() && top->view()->superview() == view().get()) {
        place(*top);
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    (void)animated;
    barHidden_ = hidden;
    if (bar_) bar_->setHidden(hidden);
    layoutContent();
    if (isViewLoaded()) view()->setNeedsLayout();
}

void NavigationController::showTopItem() {
    if (!bar_) return;
    auto* top = topViewController();
    if (!top) {
        bar_->showItem(nullptr, std::nullopt, {});
        return;
    }
    std::optional<std::string> back;
    // With screens A, B and C, the back title is B's. An empty title still counts as a back title;
    // only the root passes none.
    if (stack_.size() > 1) back = stack_[stack_.size() - 2]->navigationItem().title();
    // The stack owns the bar and the bar keeps this callback, so a strong reference here would
    // keep both alive for good.
    bar_->showItem(&top->navigationItem(), back, [weak = weakSelf<NavigationController>()] {
        if (auto self = weak.lock()) self->popViewControllerAnimated(true);
    });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller || controller.get() == this) return;
    // A screen that is already anywhere in the stack is ignored, as are null and the stack itself.
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto from = stack_.empty() ? nullptr : stack_.back();
    addChildViewController(controller);
    stack_.push_back(controller);
    transition(from, controller, true, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    transition(popped, stack_.back(), false, animated, {popped});
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.size() <= 1) return {};
    // From A, B, C this takes B and C, in that order. Only C's view slides out, but both lose
    // their parent at the end.
    std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + 1, stack_.end());
    auto from = stack_.back();
    stack_.resize(1);
    transition(from, stack_.front(), false, animated, popped);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    auto from = stack_.empty() ? nullptr : stack_.back();
    std::vector<std::shared_ptr<ViewController>> leaving;
    // Worked out before the old list is overwritten; screens found in both lists are not released.
    for (auto& old : stack_) {
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) leaving.push_back(old);
    }
    stack_ = std::move(controllers);
    for (auto& c : stack_) addChildViewController(c);
    auto to = stack_.empty() ? nullptr : stack_.back();
    // With the same top screen, or none before and after, nothing slides, but the back title may
    // still have changed underneath.
    if (from == to) {
        for (auto& c : leaving) c->removeFromParentViewController();
        showTopItem();
        return;
    }
    transition(from, to, true, animated, leaving);
}

void NavigationController::transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                      bool forward, bool animated,
                                      std::vector<std::shared_ptr<ViewController>> leaving) {
    auto release = [leaving] {
        for (auto& c : leaving) c->removeFromParentViewController();
    };
    if (!isViewLoaded()) {
        release();
        return;
    }
    auto container = view();
    // Read once and reused in finish, so each appearance change begun here gets its matching end
    // even if the stack's own state changes during the slide.
    bool visible = onScreen();
    if (to) {
        place(*to);
        if (to->view()->superview() != container.get()) container->insertSubviewBelow(to->view(), bar_.get());
    }
    showTopItem();
    if (visible) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    auto finish = [weak = weakSelf<NavigationController>(), from, to, visible, release](bool) {
        auto self = weak.lock();
        // A screen that is on top again when the slide ends keeps its view. If the stack itself is
        // gone, the old view is still removed.
        if (from && from != to && from->isViewLoaded() && (!self || self->topViewController() != from.get())) {
            from->view()->removeFromSuperview();
            // The slide left this view off to the side, so its position is reset for the next time
            // it is shown.
            if (self) self->place(*from);
        }
        if (visible) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        release();
    };
    if (!animated || !from || !to || !visible) {
        finish(true);
        return;
    }
    double width = container->bounds().width();
    gfx::Point toCentre = to->view()->center();
    gfx::Point fromCentre = from->view()->center();
    // At a width of 320, a push starts the new view 320 points to the right and moves the old one
    // 96 to the left; a pop starts the returning view 96 to the left and sends the old one 320 to
    // the right.
    if (forward) {
        to->view()->setCenter({toCentre.x + width, toCentre.y});
    } else {
        to->view()->setCenter({toCentre.x - width * 0.3, toCentre.y});
        // The returning view was inserted directly below the bar, above the leaving one; it has to
        // go beneath so that the leaving view slides off it.
        container->insertSubviewBelow(to->view(), from->view().get());
    }
    auto toView = to->view(), fromView = from->view();
    animate(transitionDuration, AnimationCurve::EaseInOut,
            [=] {
                toView->setCenter(toCentre);
                fromView->setCenter({fromCentre.x + (forward ? -width * 0.3 : width), fromCentre.y});
            },
            std::move(finish));
}

}  // namespace ui
