#pragma once
#include <memory>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/ViewController.h"

namespace ui {

class NavigationBar;

// A stack of screens under one bar. The top screen's view fills the area below the 20-point
// status bar and the 44-point bar, unless it extends under a translucent bar; pushes and pops
// slide the views sideways.
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    std::string className() const override { return "NavigationController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    ViewController* visibleViewController() const;
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    NavigationBar& navigationBar();
    const std::shared_ptr<NavigationBar>& navigationBarPtr() { navigationBar(); return bar_; }
    bool navigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Where a screen of this stack is laid out, in the stack's view.
    gfx::Rect contentFrameFor(const ViewController& controller) const;
    void layoutContent();

    void loadView() override;
    ViewController* frontChild() const override { return topViewController(); }
    static constexpr double transitionDuration = 0.35;

protected:
    std::vector<ViewController*> appearanceChildren() const override;

private:
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool forward,
                    bool animated, std::vector<std::shared_ptr<ViewController>> leaving);
    void showTopItem();
    void place(ViewController& controller);
    bool onScreen() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    int transitions_ = 0;
};

}  // namespace ui
