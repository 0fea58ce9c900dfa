#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "ui/NavigationController.h"

namespace ui {
class NavigationBar;
}

namespace orv {

// The application's navigation stack: portrait only, and it remembers the screen it was made with.
// Making the first one installs the bar rules every stack of the program follows.
class TivoraNavgationController : public ui::NavigationController {
public:
    TivoraNavgationController();
    static std::shared_ptr<TivoraNavgationController> initWithRootViewController(std::shared_ptr<ui::ViewController> root);
    static std::shared_ptr<TivoraNavgationController> initWithNibName();
    std::string className() const override { return "TivoraNavgationController"; }

    const std::shared_ptr<ui::ViewController>& wrappedController() const { return wrappedController_; }

    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return ui::InterfaceOrientation::Portrait;
    }

    // Every single bar item goes in behind a -12-point spacer on system 7 and later, so bar buttons
    // sit as close to the screen edge as on earlier systems; before 7 it goes in alone.
    static void installBarAdditions();
    // The bar's bottom line, if it has one (a subview tagged kBarLineTag); otherwise nothing.
    static void setNavigationBarLineImage(ui::NavigationBar& bar, const std::string& imageName);
    // The colour every bar draws under its background image; unset, bars draw nothing of their own.
    static void setSharedBarColor(std::optional<gfx::Color> color);

    static constexpr int kBarLineTag = 121204001;
    static constexpr double kEdgeSpacerWidth = -12.0;

private:
    explicit TivoraNavgationController(std::shared_ptr<ui::ViewController> root);
    std::shared_ptr<ui::ViewController> wrappedController_;
};

}  // namespace orv
