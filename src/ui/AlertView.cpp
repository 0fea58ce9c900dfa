/*
 * Lays out a fixed-width box of title, message and buttons, fades it in with a dimmed backdrop
 * over a host view, and passes each stage to a weakly held delegate. show() finds the host, puts
 * the alert inside the backdrop, lays it out, calls the delegate and then adds the backdrop to the
 * host. A tap goes through buttonTapped to dismissWithClickedButtonIndex, whose last step takes
 * both views down. visible_ and dismissing_ keep a second show or dismissal from overlapping the
 * first. The alert must be owned by a shared_ptr before show() is called.
 */
#include "ui/AlertView.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/TextLayout.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace ui {

namespace {
// One provider for the whole program, created on first use so that it exists however early a host
// is set.
std::function<std::shared_ptr<View>()>& hostProvider() {
    static std::function<std::shared_ptr<View>()> provider;
    return provider;
}

const gfx::Color kButtonBlue = gfx::Color::rgb(0, 122, 255);
}  // namespace

void AlertView::setPresentationHost(std::function<std::shared_ptr<View>()> host) { hostProvider() = std::move(host); }

std::shared_ptr<View> AlertView::presentationHost() {
    // A provider that has been set wins even when it returns null; the key window is not tried
    // then, and show() does nothing.
    if (auto& p = hostProvider()) return p();
    auto* key = Application::shared().keyWindow();
    return key ? key->sharedView() : nullptr;
}

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(gfx::Rect{0, 0, kWidth, 120}), delegate_(std::move(delegate)) {
    setBackgroundColor(gfx::Color::white(0.97));
    setCornerRadius(8);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::boldSystem(17));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    titleLabel_->setText(std::move(title));
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->setFont(gfx::Font::system(15));
    messageLabel_->setTextColor(gfx::Color::darkGray());
    messageLabel_->setTextAlignment(gfx::TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    messageLabel_->setText(std::move(message));
    addSubview(titleLabel_);
    addSubview(messageLabel_);
    // Added before the others so that it gets index 0. Without a cancel title, the first of the
    // other buttons takes index 0 and cancelIndex_ stays -1.
    if (cancelButtonTitle) cancelIndex_ = addButtonWithTitle(std::move(*cancelButtonTitle));
    for (auto& t : otherButtonTitles) addButtonWithTitle(std::move(t));
}

void AlertView::setTitle(std::string title) { titleLabel_->setText(std::move(title)); }

void AlertView::setMessage(std::string message) { messageLabel_->setText(std::move(message)); }

int AlertView::addButtonWithTitle(std::string title) {
    auto button = std::make_shared<Button>();
    button->setTitle(std::move(title), StateNormal);
    button->setTitleColor(kButtonBlue, StateNormal);
    button->setTitleColor(kButtonBlue.withAlpha(0.4), StateHighlighted);
    button->titleLabel()->setFont(gfx::Font::system(17));
    int index = int(buttons_.size());
    // The alert owns its buttons; the action finds it through the button's superview rather than
    // holding it, and buttons exist before the alert is shared.
    button->addTarget(
        [index](Control& c) {
            if (auto* alert = dynamic_cast<AlertView*>(c.superview())) alert->buttonTapped(index);
        },
        TouchUpInside);
    buttons_.push_back(button);
    addSubview(button);
    if (index == cancelIndex_) button->titleLabel()->setFont(gfx::Font::boldSystem(17));
    return index;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    auto* b = buttonAtIndex(index);
    return b ? b->titleForState(StateNormal).value_or("") : "";
}

Button* AlertView::buttonAtIndex(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[size_t(index)].get() : nullptr;
}

void AlertView::setCancelButtonIndex(int index) {
    // -1 is accepted and means no cancel button; other indexes without a button leave the current
    // choice in place.
    if (index < -1 || index >= int(buttons_.size())) return;
    cancelIndex_ = index;
    for (int i = 0; i < int(buttons_.size()); ++i)
        buttons_[size_t(i)]->titleLabel()->setFont(i == index ? gfx::Font::boldSystem(17) : gfx::Font::system(17));
}

// With the cancel button at 0 and others after it this gives 1; with no button besides cancel it
// gives -1.
int AlertView::firstOtherButtonIndex() const {
    for (int i = 0; i < int(buttons_.size()); ++i)
        if (i != cancelIndex_) return i;
    return -1;
}

// Works downwards with y as the running height, which becomes the height of the box. An empty
// title or message is hidden and takes no space of its own. Calling it again after a text or
// button change recomputes everything, as setTitle, setMessage and addButtonWithTitle do not lay
// out.
void AlertView::layoutAlert() {
    const double side = 12, inner = kWidth - 2 * side;
    double y = 16;
    if (!title().empty()) {
        double h = gfx::TextLayout::measure(title(), titleLabel_->font(), {inner, gfx::TextLayout::kUnlimited}).height;
        titleLabel_->setFrame({side, y, inner, h});
        y += h;
    }
    titleLabel_->setHidden(title().empty());
    if (!message().empty()) {
        y += 6;
        double h = gfx::TextLayout::measure(message(), messageLabel_->font(), {inner, gfx::TextLayout::kUnlimited}).height;
        messageLabel_->setFrame({side, y, inner, h});
        y += h;
    }
    messageLabel_->setHidden(message().empty());
    y += 15;
    const double margin = 11, gap = 8;
    // Exactly two buttons share a row: each is (284 - 22 - 8) / 2 = 127 wide, at x 11 and 146.
    // Other counts are stacked at width 262, so three buttons take 3 * 43 + 2 * 8 = 145.
    if (buttons_.size() == 2) {
        double w = (kWidth - 2 * margin - gap) / 2;
        buttons_[0]->setFrame({margin, y, w, kButtonHeight});
        buttons_[1]->setFrame({margin + w + gap, y, w, kButtonHeight});
        y += kButtonHeight;
    } else {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (i) y += gap;
            buttons_[i]->setFrame({margin, y, kWidth - 2 * margin, kButtonHeight});
            y += kButtonHeight;
        }
    }
    y += 15;
    setBounds({0, 0, kWidth, y});
    // Centring needs a parent, which is why show() adds the alert to the backdrop before laying it
    // out.
    if (auto* parent = superview()) {
        gfx::Rect pb = parent->bounds();
        setCenter({pb.midX(), pb.midY()});
    }
}

void AlertView::show() {
    if (visible_) return;
    auto host = presentationHost();
    if (!host) return;   // no window yet: nothing to show over
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    auto backdrop = std::make_shared<View>(host->bounds());
    backdrop_ = backdrop;
    backdrop->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    backdrop->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    backdrop->addSubview(self);
    layoutAlert();
    // Set before the delegate is called, because a dismissal from willPresentAlertView is ignored
    // unless the alert counts as visible. The backdrop is not in the host yet, so such a dismissal
    // finishes immediately even when animated.
    visible_ = true;
    dismissing_ = false;
    if (auto d = delegate()) d->willPresentAlertView(*this);
    if (!visible_) return;   // dismissed from willPresentAlertView
    host->addSubview(backdrop);
    backdrop->setAlpha(0);
    std::weak_ptr<AlertView> weak = self;
    animate(kAnimationSeconds, [&] { backdrop->setAlpha(1); },
            [weak](bool) {
                auto alert = weak.lock();
                // A dismissal may begin before the fade-in ends; the alert is then not reported as
                // presented.
                if (!alert || !alert->visible_ || alert->dismissing_) return;
                if (auto d = alert->delegate()) d->didPresentAlertView(*alert);
            });
}

void AlertView::buttonTapped(int index) {
    if (!visible_ || dismissing_) return;
    // The delegate may release the alert while handling the click, and the dismissal below still
    // needs it.
    auto keep = shared_from_this();
    if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    if (!visible_ || dismissing_) return;
    // Raised before the delegate hears of it, so that a nested dismissal returns at the guard
    // above. It stays set until the next show().
    dismissing_ = true;
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    if (auto d = delegate()) d->alertViewWillDismissWithButtonIndex(*this, buttonIndex);
    // Owns the alert until the fade-out completes, as the host's backdrop may be its last other
    // owner. visible_ is cleared before the last callback, so the delegate can call show() again
    // from it.
    auto finish = [self, buttonIndex] {
        self->visible_ = false;
        if (auto b = self->backdrop_.lock()) b->removeFromSuperview();
        self->removeFromSuperview();
        if (auto d = self->delegate()) d->alertViewDidDismissWithButtonIndex(*self, buttonIndex);
    };
    auto backdrop = backdrop_.lock();
    // A backdrop that is not in a view has nothing to fade, so the alert is taken down without
    // waiting.
    if (animated && backdrop && backdrop->superview()) {
        animate(kAnimationSeconds, [&] { backdrop->setAlpha(0); }, [finish](bool) { finish(); });
    } else {
        finish();
    }
}

void AlertView::draw(gfx::Canvas& canvas) const {
    // Hairlines above the button row, as a flat alert draws them.
    if (buttons_.empty()) return;
    // Read from the button's frame at drawing time, so the line follows a first button that a
    // delegate has moved.
    double y = buttons_.front()->frame().y() - 4;
    canvas.drawLine({0, y}, {bounds().width(), y}, gfx::Color::lightGray().withAlpha(0.6), 0.5);
}

}  // namespace ui
