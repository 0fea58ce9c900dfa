/*
 * Makes a toast bubble sized to its text, shows it for a given time and then removes it.
 * initWithMsg builds it, setSuperView adds it to a view and starts the timer, and performDismiss
 * ends it and tells the delegate.
 */
#include "app/utility/ModelessAlert.h"

#include "gfx/TextLayout.h"
#include "sys/Timer.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace orv {

std::shared_ptr<ModelessAlert> ModelessAlert::initWithMsg(const std::string& message) {
    auto alert = std::make_shared<ModelessAlert>();
    gfx::Font font = gfx::Font::system(kFontSize);
    double w = gfx::TextLayout::measureLine(message, font).width;
    // The 20 extra points leave 10 on each side of the centred text: a 100-point text gives a 120
    // by 40 box.
    gfx::Rect box{0, 0, w + 20, kHeight};
    alert->setFrame(box);
    alert->setBackgroundColor(gfx::Color::clear());
    // The label is centred for the screen and so can lie outside this view's own frame; clipping
    // would hide it.
    alert->setClipsToBounds(false);

    auto text = std::make_shared<ui::Label>(box);
    text->setText(message);
    text->setFont(font);
    text->setTextAlignment(gfx::TextAlignment::Center);
    text->setTextColor(gfx::Color::white());
    text->setBackgroundColor(gfx::Color{0.001, 0.001, 0.001, 0.5});
    text->setCornerRadius(5);
    text->setClipsToBounds(true);
    // The bubble never wraps: a long text makes a wide bubble.
    text->setLineBreakMode(gfx::LineBreakMode::Clip);

    double h = ui::Screen::mainScreen().bounds().height();
    // With a height of 480 the centre is (160, 240) in portrait and (240, 160) in landscape.
    if (ui::isLandscape(ui::Application::shared().statusBarOrientation()))
        text->setCenter({h / 2, 160});
    else
        text->setCenter({160, h / 2});
    alert->textView_ = text;
    alert->addSubview(text);
    return alert;
}

void ModelessAlert::setSuperView(const std::shared_ptr<ui::View>& view, double interval) {
    // Without a view the timer still runs, so the delegate is told and TivPrompt can free its
    // waiting entry.
    if (view) view->addSubview(sharedView());
    if (timer_) timer_->invalidate();
    // The bubble owns the timer, so a strong capture would make a cycle.
    std::weak_ptr<ModelessAlert> weak = std::static_pointer_cast<ModelessAlert>(sharedView());
    timer_ = sys::Timer::scheduled(interval, false, [weak] {
        if (auto self = weak.lock()) self->performDismiss();
    });
}

void ModelessAlert::performDismiss() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    // The bubble may be the last owner of itself once it leaves its superview.
    auto keep = sharedView();
    removeFromSuperview();
    if (auto delegate = delegate_.lock()) delegate->removeObjectFromList();
}

}  // namespace orv
