#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class NavigationBar;
class ProgressHUD;
class View;
}

namespace orv {

// The base of the application's full screens: bar look, the menu and titled bar buttons, a
// loading indicator and the retry cover. Subclasses call viewDidLoad first from their own.
class BaseViewController : public ui::ViewController {
public:
    std::string className() const override { return "BaseViewController"; }
    void viewDidLoad() override;

    void customNavBar();
    void addNavgationItemLeftButton(std::function<void()> action);
    // The back arrow of the settings and sign-in screens; the action should hold the screen weakly.
    void addBackBarButton(std::function<void()> action);
    void addNavigationItemRightButtonTitle(const std::string& title, std::function<void()> action);

    // Opens or closes the side menu.
    virtual void leftButtonClickHandler();
    // What the cover's retry button does; nothing here.
    virtual void repTryRequestData(ui::Button* sender) { (void)sender; }

    // Builds the cover once; an existing one is left as it is.
    void creatCoverViewWithRect(gfx::Rect rect, int type);
    // Shows the cover, or redraws the one shown for this type and size. The message is not shown:
    // the picture carries its own text.
    void showCoverViewWithType(int type, const std::string& message, gfx::Rect rect, double innerYOffset = 0);
    void hideCoverView();

    const std::shared_ptr<ui::ProgressHUD>& loadingHUD() const { return loadingHUD_; }
    const std::shared_ptr<ui::NavigationBar>& navigationBar() const { return navigationBar_; }
    const std::shared_ptr<ui::View>& coverView() const { return coverView_; }

    static constexpr int kCoverTag = 121227008;
    static constexpr int kCoverImageTag = 121227010;
    static constexpr int kCoverButtonTag = 121227011;

private:
    std::shared_ptr<ui::ProgressHUD> loadingHUD_;
    std::shared_ptr<ui::NavigationBar> navigationBar_;
    std::shared_ptr<ui::View> coverView_;
};

}  // namespace orv
