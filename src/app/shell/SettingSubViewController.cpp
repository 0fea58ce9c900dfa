/*
 * Gives the settings sub-pages their way back and the shared layout of the text pages. Whoever
 * opens a page sets the flag that decides between popping and dismissing, so it must match how the
 * page was shown. The page builder hands both of its views back, and the caller puts in the text
 * and adjusts the sizes to it.
 */
#include "app/shell/SettingSubViewController.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TextView.h"

namespace orv {

void SettingSubViewController::goBack() {
    if (isPush_) {
        if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
    } else {
        dismissModalViewControllerAnimated(false);
    }
}

void SettingSubViewController::addBackButton() {
    // The weak capture keeps the button's action from holding the page alive.
    addBackBarButton([weak = weakSelf<SettingSubViewController>()] {
        if (auto self = weak.lock()) self->goBack();
    });
}

SettingSubViewController::TextPage SettingSubViewController::buildTextPage(const std::string& title,
                                                                         gfx::Rect scrollFrame) {
    navigationItem().setTitle(title);
    customNavBar();
    auto pattern = ui::Image::named("Setting_backView.png");
    TextPage page;
    page.scrollView = std::make_shared<ui::ScrollView>(scrollFrame);
    page.scrollView->setBackgroundPattern(pattern);
    setView(page.scrollView);
    addBackButton();
    double height = ui::Screen::mainScreen().bounds().height();
    // A starting height only: a 480-point screen gives 420, whatever the text's length.
    page.textView = std::make_shared<ui::TextView>(gfx::Rect{10, 20, 288, height - 60});
    page.textView->setFont(gfx::Font::system(13));
    page.textView->setBackgroundPattern(pattern);
    page.textView->setEditable(false);
    // With touches off here, drags go to the scroll view, which moves the page as a whole.
    page.textView->setUserInteractionEnabled(false);
    page.scrollView->addSubview(page.textView);
    return page;
}

}  // namespace orv
