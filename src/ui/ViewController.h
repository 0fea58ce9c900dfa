#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/DeviceOrientation.h"
#include "ui/Responder.h"

namespace ui {

class View;
class Window;
class NavigationController;
class NavigationItem;
class DrawerController;

// Edges of the screen a controller's view may extend under when a bar covers them.
enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8,
                           RectEdgeAll = 15 };

// One screen: owns a view, loaded the first time it is asked for, and hears when that view comes
// on screen and goes. Containers (navigation, drawer, presentation, the window's root) tell their
// children explicitly; a view added by hand to a view in a window makes its screen appear one
// run-loop turn later.
class ViewController : public Responder {
public:
    ViewController();
    ~ViewController() override;

    // The class name the tours check for the front screen.
    virtual std::string className() const { return "ViewController"; }

    // The view. view() loads it (loadView, then viewDidLoad) on first use.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);
    virtual void loadView();
    virtual void viewDidLoad() {}

    // Appearance, in the order will -> did for each way; never twice the same way in a row.
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    // Containers drive their children with these; each forwards to appearanceChildren().
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Orientation.
    virtual bool shouldAutorotate() const { return true; }
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskAllButUpsideDown; }
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const;
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const;
    // The orientation this screen's view is turned to by the window (portrait unless turned).
    InterfaceOrientation interfaceOrientation() const { return interfaceOrientation_; }

    // Titles and bars.
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    NavigationItem& navigationItem();
    unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool on) { extendedLayoutIncludesOpaqueBars_ = on; }

    // Containment.
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    NavigationController* navigationController() const;
    DrawerController* drawerController() const;
    // The child that is in front, for containers (the top of a stack, the drawer's centre).
    virtual ViewController* frontChild() const { return nullptr; }

    // Modal presentation over the whole window. Dismissal asks the presenter; a second dismissal
    // (or one with nothing presented) does nothing.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    void dismissModalViewControllerAnimated(bool animated);
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }
    bool isBeingPresented() const { return beingPresented_; }

    Responder* nextResponder() const override;
    void ownedViewWillMoveToWindow(View& view, Window* window) override;
    void ownedViewDidMoveToWindow(View& view, Window* window) override;

    // Called by the window when it makes this controller its root.
    void setWindowRoot(Window* window) { windowRoot_ = window; }
    Window* windowRoot() const { return windowRoot_; }

    // The duration of the slide of a modal presentation.
    static constexpr double presentationDuration = 0.3;

protected:
    // The children that appear and disappear with this controller. By default every child whose
    // view is inside this controller's view.
    virtual std::vector<ViewController*> appearanceChildren() const;
    // A container has a say over its child's view being moved into a window.
    bool managedByContainer() const;

private:
    friend class Window;
    ViewController* presentationContext();
    void setInterfaceOrientation(InterfaceOrientation o) { interfaceOrientation_ = o; }

    std::shared_ptr<View> view_;
    std::string title_;
    std::unique_ptr<NavigationItem> navigationItem_;
    unsigned edgesForExtendedLayout_ = RectEdgeAll;
    bool extendedLayoutIncludesOpaqueBars_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool transitionAnimated_ = false;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    bool beingPresented_ = false;
    Window* windowRoot_ = nullptr;
    InterfaceOrientation interfaceOrientation_ = InterfaceOrientation::Portrait;
    bool autoAppearPending_ = false;
    bool dismissing_ = false;
};

}  // namespace ui
