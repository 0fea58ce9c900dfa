#pragma once
#include <memory>

#include "ui/DeviceOrientation.h"
#include "ui/View.h"

namespace ui {

class ViewController;

// The root of a view tree on screen. It holds the root screen's view, the views of presented
// screens above it, and overlays that screens add straight to it (found by tag). It turns the
// front screen with the device when that screen allows it.
class Window : public View {
public:
    explicit Window(gfx::Rect frame);
    ~Window() override;
    Window* asWindow() override { return this; }

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // Registers the window with the application as its key window and shows the root screen.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }

    // Overlays: every direct subview with the tag.
    bool hasSubviewWithTag(int tag) const;
    void removeSubviewsWithTag(int tag);

    // The screen in front: the last one presented, or the root; then down through containers.
    ViewController* topPresentedViewController() const;
    ViewController* frontViewController() const;

    // Fits a screen's view to the window, turned for an interface orientation.
    void placeFullScreen(View& view, InterfaceOrientation orientation) const;

private:
    void deviceOrientationChanged();

    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
    std::shared_ptr<int> observerToken_;
};

}  // namespace ui
