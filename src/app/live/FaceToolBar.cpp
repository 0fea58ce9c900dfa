/*
 * Runs the comment strip at the foot of a screen: it builds the strip, moves it with the keyboard
 * and hands typed text on. The send button and the Return key both end in sendAction, which clears
 * the input only when the delegate answers true. When the keyboard comes up, a clear button with
 * kOverlayTag goes onto the first window, and a tap on it runs hiddenLayer, which removes it and
 * lowers the strip. keyboardIsShow_ is also raised by the sign-in alert, and the screen that owns
 * the bar reads it before it turns.
 */
#include "app/live/FaceToolBar.h"

#include "app/live/UIAutoHeightInput.h"
#include "app/shell/LoginViewController.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace orv {

namespace {

ui::Window* firstWindow() {
    const auto& windows = ui::Application::shared().windows();
    return windows.empty() ? nullptr : windows.front().get();
}

// The strip's top above the keyboard's: a grown strip keeps 63 points under it, the 45-point one
// 108 (63 + 45). Both assume the strip's view starts 64 points below the window's top, as the
// screens place their views under the navigation bar: the strip's bottom then meets the keyboard.
constexpr double kGrownGap = 63;
constexpr double kPlainGap = 108;

}  // namespace

std::shared_ptr<FaceToolBar> FaceToolBar::initWithFrame(gfx::Rect frame, const std::shared_ptr<ui::View>& superView) {
    // build is kept out of the constructor because weak_from_this and shared_from_this work only
    // once a shared_ptr owns the bar.
    auto bar = std::make_shared<FaceToolBar>(frame);
    bar->build(superView);
    return bar;
}

FaceToolBar::~FaceToolBar() { stopObservingKeyboard(); }

void FaceToolBar::build(const std::shared_ptr<ui::View>& superView) {
    keyboardIsShow_ = false;
    theSuperView_ = superView;
    std::weak_ptr<FaceToolBar> weak = weak_from_this();
    // Without a superView the strip lands on frame itself: for {0, 415, 320, 45} the area is 460
    // high and the strip's top is 460 - 45 = 415.
    gfx::Rect area = superView ? superView->bounds() : gfx::Rect{0, 0, frame_.width(), frame_.maxY()};
    double screenWidth = ui::Screen::mainScreen().bounds().width();

    toolBar_ = std::make_shared<ui::Button>(gfx::Rect{0, area.height() - kStripHeight, area.width(), kStripHeight});
    toolBar_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    if (auto strip = ui::Image::named("bottom_bg")) {
        auto stretched = strip->stretchableImageWithLeftCapWidth(45, 5);
        toolBar_->setBackgroundImage(stretched, ui::StateNormal);
        toolBar_->setBackgroundImage(stretched, ui::StateHighlighted);
    }

    textView_ = UIAutoHeightInput::initWithFrame({9, 8, screenWidth - 83, 30});
    textView_->internalTextView()->setReturnKeyType(ui::ReturnKeyType::Send);
    textView_->setDelegate(std::static_pointer_cast<UIAutoHeightInputDelegate>(shared_from_this()));
    textView_->setTextColor(gfx::Color::rgb(221, 221, 221));
    textView_->setMaximumNumberOfLines(5);
    textView_->setFont(gfx::Font::system(13));
    textView_->setPlaceholder(kPlaceholder);
    toolBar_->addSubview(textView_);

    sendButton_ = ui::Button::withType(ui::Button::Type::Custom);
    sendButton_->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
    sendButton_->setEnabled(false);
    auto sendImage = ui::Image::named("text_send");
    sendButton_->setImage(sendImage, ui::StateNormal);
    sendButton_->setImage(ui::Image::named("text_send_select"), ui::StateHighlighted);
    sendButton_->addTarget([weak](ui::Control&) {
        if (auto self = weak.lock()) self->sendAction();
    }, ui::TouchUpInside);
    gfx::Size sendSize = sendImage ? sendImage->size() : gfx::Size{56, 36};
    gfx::Rect strip = toolBar_->frame();
    // On a strip 320 by 45 the button starts at x 256 and y 3, ten points right of the input,
    // which ends at 9 + 237 = 246. The flexible left and top margins keep it at the lower right as
    // the strip grows.
    sendButton_->setFrame({strip.width() - 64, strip.height() - 42, sendSize.width, sendSize.height});
    toolBar_->addSubview(sendButton_);

    if (superView) superView->addSubview(toolBar_);

    mLoginButton_ = ui::Button::withType(ui::Button::Type::Custom);
    mLoginButton_->setFrame({0, 0, screenWidth, kStripHeight});
    mLoginButton_->setBackgroundColor(gfx::Color::clear());
    mLoginButton_->addTarget([weak](ui::Control&) {
        if (auto self = weak.lock()) self->login();
    }, ui::TouchUpInside);
    // Added last so that it lies over the input and the send button and takes their taps while it
    // is shown.
    toolBar_->addSubview(mLoginButton_);

    checkLogin();
}

void FaceToolBar::observeKeyboard() {
    auto& center = sys::NotificationCenter::defaultCenter();
    std::weak_ptr<FaceToolBar> weak = weak_from_this();
    center.addObserver(weak, ui::Keyboard::willShowNotification, nullptr, [weak](const sys::Notification& n) {
        if (auto self = weak.lock()) self->inputKeyboardWillShow(n);
    });
    center.addObserver(weak, ui::Keyboard::willHideNotification, nullptr, [weak](const sys::Notification& n) {
        if (auto self = weak.lock()) self->inputKeyboardWillHide(n);
    });
}

void FaceToolBar::stopObservingKeyboard() {
    auto& center = sys::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::Keyboard::willShowNotification);
    center.removeObserver(this, ui::Keyboard::willHideNotification);
}

void FaceToolBar::checkLogin() { mLoginButton_->setHidden(LoginViewController::sharedInstance()->getLoginInfo() != nullptr); }

// ---- sign-in

void FaceToolBar::login() {
    // No keyboard is up here; the flag keeps MainViewController::landOrientationDidChange from
    // turning the screen under the alert, until a button clears it.
    keyboardIsShow_ = true;
    auto alert = std::make_shared<ui::AlertView>(kLoginTitle, "", weak_from_this(), kLoginNow,
                                                 std::vector<std::string>{kLoginLater});
    alert->show();
}

void FaceToolBar::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    keyboardIsShow_ = false;
    // The sign-in title was passed as the alert's cancel title, so the cancel index is the choice
    // to sign in.
    if (buttonIndex == alertView.cancelButtonIndex()) sys::NotificationCenter::defaultCenter().post(kLoginNotification);
}

// ---- keyboard

void FaceToolBar::inputKeyboardWillShow(const sys::Notification& notification) {
    double duration = notification.info<double>(ui::Keyboard::animationDurationUserInfoKey).value_or(0);
    gfx::Rect keyboard = notification.info<gfx::Rect>(ui::Keyboard::frameEndUserInfoKey)
                             .value_or(ui::Keyboard::shared().shownFrame());
    auto view = theSuperView();
    double width = view ? view->frame().width() : toolBar_->frame().width();
    ui::animate(duration, [&] {
        double height = toolBar_->frame().height();
        // The bottom is the same either way: with the keyboard's top at 264, a strip 77 high goes
        // to 264 - 63 - 77 = 124 and a plain one to 156, and both end at 201.
        if (height > kStripHeight) toolBar_->setFrame({0, keyboard.y() - kGrownGap - height, width, height});
        else toolBar_->setFrame({0, keyboard.y() - kPlainGap, width, kStripHeight});
    });
    // The notification can come again while the keyboard is up, so the old catcher goes first or
    // they would pile up.
    removeLayer();

    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    auto catcher = ui::Button::withType(ui::Button::Type::Custom);
    catcher->setTag(kOverlayTag);
    catcher->setBackgroundColor(gfx::Color::clear());
    catcher->setFrame({0, 0, screen.width(), screen.height() - toolBar_->frame().height() - keyboard.height()});
    std::weak_ptr<FaceToolBar> weak = weak_from_this();
    catcher->addTarget([weak](ui::Control&) {
        if (auto self = weak.lock()) self->hiddenLayer();
    }, ui::TouchUpInside);
    if (auto* window = firstWindow()) window->addSubview(catcher);
    // removeLayer does not reset this member, so a value here does not mean that the catcher is
    // still on the window.
    mVoteChoiceUIView_ = catcher;
    keyboardIsShow_ = true;
}

void FaceToolBar::inputKeyboardWillHide(const sys::Notification&) { keyboardIsShow_ = false; }

void FaceToolBar::dismissKeyBoard() {
    auto view = theSuperView();
    gfx::Rect area = view ? view->frame() : toolBar_->frame();
    ui::animate(kLowerSeconds, [&] {
        double height = toolBar_->frame().height();
        toolBar_->setFrame({0, area.height() - height, area.width(), height});
    });
    textView_->resignFirstResponder();
}

void FaceToolBar::removeLayer() {
    if (auto* window = firstWindow()) window->removeSubviewsWithTag(kOverlayTag);
}

void FaceToolBar::hiddenLayer() {
    removeLayer();
    dismissKeyBoard();
}

// ---- the input's events

void FaceToolBar::autoHeightInputWillChangeHeight(UIAutoHeightInput& input, double height) {
    // Must run while the input still has its old height. Growing from 30 to 46 gives -16, so a
    // strip at y 156 and 45 high moves to 140 and becomes 61 high, with its bottom still at 201.
    double grow = input.frame().height() - height;
    gfx::Rect strip = toolBar_->frame();
    toolBar_->setFrame({strip.x(), strip.y() + grow, strip.width(), strip.height() - grow});
}

std::optional<bool> FaceToolBar::autoHeightInputShouldReturn(UIAutoHeightInput&) {
    sendAction();
    return true;
}

void FaceToolBar::autoHeightInputDidChange(UIAutoHeightInput& input) {
    // The input reports its first changes while the bar is still putting it together.
    if (sendButton_) sendButton_->setEnabled(!input.text().empty());
}

void FaceToolBar::sendAction() {
    std::string text = textView_->text();
    if (!text.empty()) {
        auto d = delegate();
        if (d && d->sendTextAction(text)) textView_->clearText();
    }
    // The catcher goes even when the text was empty or refused; the strip itself is lowered only
    // if the delegate calls dismissKeyBoard.
    removeLayer();
}

}  // namespace orv
