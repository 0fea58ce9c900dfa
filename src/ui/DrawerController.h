#pragma once
#include <functional>
#include <memory>

#include "ui/ViewController.h"

namespace ui {

class View;
class GestureRecognizer;

// A side drawer: the centre screen slides right to uncover the left screen, leaving leftSize
// points of the centre visible. While open, a tap on that strip closes it; a sideways drag opens
// and closes it when panning is enabled.
class DrawerController : public ViewController {
public:
    DrawerController(std::shared_ptr<ViewController> center, std::shared_ptr<ViewController> left);
    std::string className() const override { return "DrawerController"; }

    ViewController* centerViewController() const { return center_.get(); }
    ViewController* leftViewController() const { return left_.get(); }
    // The old centre is released once the new one is in place.
    void setCenterViewController(std::shared_ptr<ViewController> center, bool animated = false);

    double leftSize() const { return leftSize_; }
    void setLeftSize(double size);
    bool isSideOpen() const { return open_; }
    void openLeftSide(bool animated, std::function<void()> completion = {});
    void closeSide(bool animated, std::function<void()> completion = {});
    void toggleLeftSide(bool animated, std::function<void()> completion = {});
    bool panEnabled() const { return panEnabled_; }
    void setPanEnabled(bool enabled);

    ViewController* frontChild() const override { return open_ ? left_.get() : center_.get(); }
    // Decisions about turning follow the centre screen.
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    void loadView() override;
    void viewDidAppear(bool animated) override;

    static constexpr double slideDuration = 0.25;
    // How long after the first showing the left screen's view is loaded.
    static constexpr double leftLoadDelay = 0.1;

protected:
    std::vector<ViewController*> appearanceChildren() const override;

private:
    double openOffset() const;
    void slide(bool open, bool animated, std::function<void()> completion);
    void setCentreOffset(double x);
    void handlePan(GestureRecognizer& recognizer);
    void updateInteraction();

    std::shared_ptr<ViewController> center_;
    std::shared_ptr<ViewController> left_;
    std::shared_ptr<View> leftContainer_;
    std::shared_ptr<View> centreContainer_;
    std::shared_ptr<GestureRecognizer> pan_;
    std::shared_ptr<GestureRecognizer> tap_;
    double leftSize_ = 80;
    bool open_ = false;
    bool leftShowing_ = false;   // the left screen is appearing or shown
    bool panEnabled_ = true;
    bool firstShown_ = false;
    double panStart_ = 0;
};

}  // namespace ui
