#include "app/shell/SettingViewController.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"

namespace orv {

void SettingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationItem().setTitle("设置");
    customNavBar();
    auto back = ui::Button::withType(ui::Button::Type::Custom);
    back->setBackgroundImage(ui::Image::named("Setting_back.png"), ui::StateNormal);
    back->setFrame({0, 0, 50, 40});
    back->setExclusiveTouch(true);
    back->addTarget([weak = weakSelf<SettingViewController>()](ui::Control&) {
        if (auto self = weak.lock()) self->leftButtonClickHandler();
    }, ui::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

void SettingViewController::leftButtonClickHandler() { dismissModalViewControllerAnimated(true); }

}  // namespace orv
