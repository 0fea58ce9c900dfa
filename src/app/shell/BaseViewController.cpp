#include "app/shell/BaseViewController.h"

#include "app/shell/TivoraNavgationController.h"
#include "app/utility/Utility_SystemInfo.h"
#include "app/utility/ViewBuilder.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/DrawerController.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"

namespace orv {

void BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    TivoraNavgationController::installBarAdditions();
    bool modern = !Utility_SystemInfo::systemVersionBelow("7.0");
    if (modern) {
        // A screen outside a navigation controller skips the title style, but the rest of the
        // setup still runs.
        if (auto* nav = navigationController()) {
            ui::TitleTextAttributes attributes;
            attributes.font = gfx::Font::named("HelveticaNeue-Bold", 16);
            attributes.textColor = gfx::Color::white();
            attributes.textShadowColor = gfx::Color::white();
            nav->navigationBar().setTitleTextAttributes(attributes);
        }
    }
    // Set only here, so loadingHUD() is null until this method has run.
    loadingHUD_ = std::make_shared<ui::ProgressHUD>(*view());
    view()->addSubview(loadingHUD_);
    if (modern) {
        setExtendedLayoutIncludesOpaqueBars(false);
        // The top edge is left out so that the content starts below the navigation bar and not
        // underneath it.
        setEdgesForExtendedLayout(ui::RectEdgeLeft | ui::RectEdgeBottom | ui::RectEdgeRight);
    }
}

void BaseViewController::customNavBar() {
    auto* nav = navigationController();
    if (!nav) return;
    // Set only here, so navigationBar() is null until this has been called inside a navigation
    // controller.
    navigationBar_ = nav->navigationBarPtr();
    const char* name = Utility_SystemInfo::systemVersionBelow("7.0") ? "navbarbg" : "navbarbg66";
    auto image = ui::Image::named(name);
    if (Utility_SystemInfo::systemVersionBelow("5.0")) {
        // Bars take a background image only from iOS 5 on. Before that the picture becomes a
        // subview, at index 0 so that it lies behind the title and buttons.
        navigationBar_->insertSubview(std::make_shared<ui::ImageView>(image), 0);
    } else {
        navigationBar_->setBackgroundImage(image);
    }
}

void BaseViewController::addNavgationItemLeftButton(std::function<void()> action) {
    auto button = ui::Button::withType(ui::Button::Type::Custom);
    button->setFrame({0, 0, 50, 40});
    auto icon = ui::Image::named("LeftSideViewIcon");
    button->setBackgroundImage(icon, ui::StateNormal);
    button->setBackgroundImage(icon, ui::StateHighlighted);
    // An empty action is allowed: the button still shows, and a tap does nothing.
    button->addTarget([action = std::move(action)](ui::Control&) { if (action) action(); }, ui::TouchUpInside);
    button->setExclusiveTouch(true);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void BaseViewController::addBackBarButton(std::function<void()> action) {
    auto back = ui::Button::withType(ui::Button::Type::Custom);
    back->setBackgroundImage(ui::Image::named("Setting_back.png"), ui::StateNormal);
    back->setFrame({0, 0, 50, 40});
    back->setExclusiveTouch(true);
    back->addTarget([action = std::move(action)](ui::Control&) { if (action) action(); }, ui::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

void BaseViewController::addNavigationItemRightButtonTitle(const std::string& title, std::function<void()> action) {
    auto container = std::make_shared<ui::View>(gfx::Rect{0, 0, 60, 27});
    auto button = ui::Button::withType(ui::Button::Type::Custom);
    // Inside the 60 wide container this leaves 9 free on the left and 60 - 9 - 46 = 5 on the
    // right.
    button->setFrame({9, 0, 46, 27});
    // The caps of 4 keep the picture's edges unscaled while its middle stretches to the button's
    // size. If the picture is missing, the button goes without a background.
    if (auto normal = ui::Image::named("navigationBar_rightItem"))
        button->setBackgroundImage(normal->stretchableImageWithLeftCapWidth(4, 4), ui::StateNormal);
    if (auto pressed = ui::Image::named("navigationBar_rightItem_pressed"))
        button->setBackgroundImage(pressed->stretchableImageWithLeftCapWidth(4, 4), ui::StateHighlighted);
    button->titleLabel()->setFont(gfx::Font::system(14));
    button->setTitle(title, ui::StateNormal);
    button->setTitleColor(gfx::Color::white(), ui::StateNormal);
    button->addTarget([action = std::move(action)](ui::Control&) { if (action) action(); }, ui::TouchUpInside);
    button->setExclusiveTouch(true);
    container->addSubview(button);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(container));
}

void BaseViewController::leftButtonClickHandler() {
    if (auto* drawer = drawerController()) drawer->toggleLeftSide(true);
}

void BaseViewController::creatCoverViewWithRect(gfx::Rect rect, int type) {
    // While a cover exists, the rect and type of a further call are ignored.
    if (coverView_) return;
    auto cover = std::make_shared<ui::View>(rect);
    cover->setTag(kCoverTag);
    auto imageView = std::make_shared<ui::ImageView>(cover->bounds());
    imageView->setTag(kCoverImageTag);
    imageView->setImage(ViewBuilder::promptImageWithType(type));
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    auto button = ui::Button::withType(ui::Button::Type::Custom);
    button->setFrame({0, 0, screen.width(), screen.height()});
    button->setBackgroundColor(gfx::Color::clear());
    button->setImage(ui::Image::named("repeatTry_buttonImage"), ui::StateNormal);
    button->setTag(kCoverButtonTag);
    button->addTarget(
        [weak = weakSelf<BaseViewController>()](ui::Control& sender) {
            if (auto self = weak.lock()) self->repTryRequestData(dynamic_cast<ui::Button*>(&sender));
        },
        ui::TouchUpInside);
    cover->addSubview(imageView);
    cover->addSubview(button);
    coverView_ = cover;
    view()->addSubview(cover);
    view()->bringSubviewToFront(cover.get());
}

void BaseViewController::showCoverViewWithType(int type, const std::string& message, gfx::Rect rect,
                                               double innerYOffset) {
    (void)message;
    // After this call coverView_ is set, whether the cover is new or was already there, so it is
    // used below without a check.
    creatCoverViewWithRect(rect, type);
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    if (auto* button = coverView_->viewWithTag(kCoverButtonTag)) {
        button->setFrame({0, innerYOffset, screen.width(), screen.height()});
        // Only the two failure pictures invite a retry.
        button->setHidden(static_cast<unsigned>(type) > 1);
    }
    if (auto* imageView = dynamic_cast<ui::ImageView*>(coverView_->viewWithTag(kCoverImageTag)))
        imageView->setImage(ViewBuilder::promptImageWithTypeAndSize(type, rect.size, innerYOffset));
}

void BaseViewController::hideCoverView() {
    if (!coverView_) return;
    coverView_->removeFromSuperview();
    // Clearing the pointer lets the next show build a fresh cover.
    coverView_.reset();
}

}  // namespace orv
