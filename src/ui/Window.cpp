/*
 * Hosts a tree of screens: it swaps the root controller, shows the window, finds the screen in
 * front and turns it with the device. Appearance calls go to the root only while visible_ is set,
 * so a root given before makeKeyAndVisible() gets them from there, and a later one gets them
 * during the swap.
 */
#include "ui/Window.h"

#include "sys/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/ViewController.h"

namespace ui {

Window::Window(gfx::Rect frame) : View(frame) {
    setBackgroundColor(gfx::Color::black());
    observerToken_ = std::make_shared<int>(0);
    // The callback holds a bare this, so it must not outlive the window; the destructor drops the
    // token first.
    sys::NotificationCenter::defaultCenter().addObserver(
        observerToken_, DeviceOrientation::didChangeNotification, nullptr,
        [this](const sys::Notification&) { deviceOrientationChanged(); });
}

Window::~Window() {
    observerToken_.reset();
    if (root_) root_->setWindowRoot(nullptr);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) return;
    auto old = root_;
    if (old) {
        if (visible_) old->beginAppearanceTransition(false, false);
        // The check comes first so that a view which was never loaded is not asked for just to be
        // removed.
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (visible_) old->endAppearanceTransition();
        old->setWindowRoot(nullptr);
    }
    root_ = std::move(controller);
    if (!root_) return;
    root_->setWindowRoot(this);
    auto view = root_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    if (visible_) root_->beginAppearanceTransition(true, false);
    // Index 0 keeps the root's view below overlays and presented screens already in the window.
    insertSubview(view, 0);
    if (visible_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    auto self = std::static_pointer_cast<Window>(sharedView());
    Application::shared().makeKeyWindow(self);
    setHidden(false);
    // A repeated call still makes the window key and unhides it, but does not report the root's
    // appearance twice.
    if (visible_) return;
    visible_ = true;
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow() == this; }

bool Window::hasSubviewWithTag(int tag) const {
    for (auto& sub : subviews()) {
        if (sub->tag() == tag) return true;
    }
    return false;
}

void Window::removeSubviewsWithTag(int tag) {
    // Walks a copy, since removeFromSuperview() changes the window's own list.
    auto subs = subviews();
    for (auto& sub : subs) {
        if (sub->tag() == tag) sub->removeFromSuperview();
    }
}

ViewController* Window::topPresentedViewController() const {
    ViewController* c = root_.get();
    while (c && c->presentedViewController()) c = c->presentedViewController();
    return c;
}

ViewController* Window::frontViewController() const {
    ViewController* c = topPresentedViewController();
    while (c && c->frontChild()) c = c->frontChild();
    return c;
}

void Window::placeFullScreen(View& view, InterfaceOrientation orientation) const {
    gfx::Rect b = bounds();
    view.setTransform(gfx::AffineTransform::identity());
    if (isLandscape(orientation)) {
        // The sides are swapped so that the view fills the window after a quarter turn: a 320 by
        // 480 window gives bounds of 480 by 320.
        view.setBounds({0, 0, b.height(), b.width()});
    } else {
        view.setBounds({0, 0, b.width(), b.height()});
    }
    view.setCenter(b.center());
    view.setTransform(gfx::AffineTransform::rotation(rotationAngle(orientation)));
}

void Window::deviceOrientationChanged() {
    ViewController* front = topPresentedViewController();
    if (!front || !front->isViewLoaded() || !front->shouldAutorotate()) return;
    InterfaceOrientation o;
    // A device orientation with no matching interface orientation ends here, and the screen stays
    // as it is.
    if (!DeviceOrientation::interfaceOrientationFor(DeviceOrientation::current().orientation(), o)) return;
    if (o == front->interfaceOrientation() || !(front->supportedInterfaceOrientations() & maskFor(o))) return;
    if (!front->shouldAutorotateToInterfaceOrientation(o)) return;
    placeFullScreen(*front->view(), o);
    front->setInterfaceOrientation(o);
    Application::shared().setStatusBarOrientation(o);
}

}  // namespace ui
