/*
 * Builds a column of buttons under an optional title, slides it up over a dimmed backdrop and
 * reports to a weakly held delegate. A button tap reaches buttonTapped through the button's
 * superview, tells the delegate, then goes on to dismissWithClickedButtonIndex, which slides the
 * sheet out and removes it with its backdrop. Two flags gate these steps: showing sets visible_
 * and clears dismissing_, a dismissal sets dismissing_, and its last step clears visible_. The
 * sheet must be owned by a shared_ptr before it is shown, because showing and dismissing use
 * shared_from_this.
 */
#include "ui/ActionSheet.h"

#include "gfx/TextLayout.h"
#include "ui/Animation.h"

namespace ui {

namespace {
// The dimmed area over the rest of the view; a tap on it cancels the sheet.
class SheetBackdrop : public View {
public:
    using View::View;
    // Weak because the backdrop holds the sheet as a subview; a strong pointer back would form a
    // cycle that frees neither.
    std::weak_ptr<ActionSheet> sheet;
    void touchesEnded(const Touches&, const Event&) override {
        // Without a cancel button the index is -1, and a tap outside leaves the sheet up.
        if (auto s = sheet.lock(); s && s->cancelButtonIndex() >= 0) {
            if (auto d = s->delegate()) d->actionSheetClickedButtonAtIndex(*s, s->cancelButtonIndex());
            s->dismissWithClickedButtonIndex(s->cancelButtonIndex(), true);
        }
    }
    void touchesBegan(const Touches&, const Event&) override {}
    void touchesMoved(const Touches&, const Event&) override {}
    void touchesCancelled(const Touches&, const Event&) override {}
};
}  // namespace

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : delegate_(std::move(delegate)) {
    setBackgroundColor(gfx::Color::white(0.95));
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(gfx::Font::system(13));
    titleLabel_->setTextColor(gfx::Color::gray());
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    titleLabel_->setText(std::move(title));
    addSubview(titleLabel_);
    auto add = [&](std::string text, gfx::Color color, bool bold) {
        auto button = std::make_shared<Button>();
        button->setTitle(std::move(text), StateNormal);
        button->setTitleColor(color, StateNormal);
        button->setTitleColor(color.withAlpha(0.4), StateHighlighted);
        button->setBackgroundColor(gfx::Color::white());
        button->titleLabel()->setFont(bold ? gfx::Font::boldSystem(19) : gfx::Font::system(19));
        int index = int(buttons_.size());
        button->addTarget(
            [index](Control& c) {
                // The action captures the index alone and finds the sheet when tapped, so a button
                // does not keep its owner alive. The index stays right because buttons are
                // appended and not removed.
                if (auto* sheet = dynamic_cast<ActionSheet*>(c.superview())) sheet->buttonTapped(index);
            },
            TouchUpInside);
        buttons_.push_back(button);
        addSubview(button);
        return index;
    };
    const gfx::Color blue = gfx::Color::rgb(0, 122, 255);
    // The order of these additions fixes the indexes: a destructive button, two others and a
    // cancel button get 0, 1, 2 and 3. An absent button leaves its index at -1 and takes no slot.
    if (destructiveButtonTitle) destructiveIndex_ = add(std::move(*destructiveButtonTitle), gfx::Color::rgb(255, 59, 48), false);
    for (auto& t : otherButtonTitles) add(std::move(t), blue, false);
    if (cancelButtonTitle) cancelIndex_ = add(std::move(*cancelButtonTitle), blue, true);
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    auto* b = buttonAtIndex(index);
    return b ? b->titleForState(StateNormal).value_or("") : "";
}

Button* ActionSheet::buttonAtIndex(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[size_t(index)].get() : nullptr;
}

// Gives -1 when the sheet has nothing but cancel and destructive buttons.
int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < int(buttons_.size()); ++i)
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    return -1;
}

// Stacks from the top and sets the bounds but not the centre, which showInView places. With no
// title, one destructive, one other and a cancel button, the tops are 0, 44.5 and 97, and the
// height is 141.5.
void ActionSheet::layoutSheet(double width) {
    double y = 0;
    titleLabel_->setHidden(title().empty());
    if (!title().empty()) {
        double h = gfx::TextLayout::measure(title(), titleLabel_->font(), {width - 32, gfx::TextLayout::kUnlimited}).height;
        titleLabel_->setFrame({16, 14, width - 32, h});
        y = 14 + h + 14;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (int(i) == cancelIndex_) y += 8;   // the cancel button stands apart
        buttons_[i]->setFrame({0, y, width, kButtonHeight});
        y += kButtonHeight + 0.5;
    }
    setBounds({0, 0, width, y});
}

void ActionSheet::showInView(View& view) {
    if (visible_) return;
    auto self = std::static_pointer_cast<ActionSheet>(shared_from_this());
    auto backdrop = std::make_shared<SheetBackdrop>(view.bounds());
    backdrop->sheet = self;
    backdrop->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    backdrop->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    backdrop_ = backdrop;
    layoutSheet(view.bounds().width());
    gfx::Rect vb = view.bounds();
    backdrop->addSubview(self);
    setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    // Starts just below the view: in a view 480 high, a sheet of 141.5 has its centre at 550.75
    // and its top at 480. The animation ends at 409.25, with the bottom edge at 480.
    setCenter({vb.midX(), vb.height() + bounds().height() / 2});
    visible_ = true;
    dismissing_ = false;
    if (auto d = delegate()) d->willPresentActionSheet(*this);
    // The delegate may have dismissed the sheet from willPresentActionSheet. The backdrop has no
    // superview at that point, so the dismissal finishes at once and clears visible_.
    if (!visible_) return;
    view.addSubview(backdrop);
    backdrop->setBackgroundColor(gfx::Color::clear());
    std::weak_ptr<ActionSheet> weak = self;
    animate(
        kAnimationSeconds,
        [&] {
            backdrop->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
            setCenter({vb.midX(), vb.height() - bounds().height() / 2});
        },
        [weak](bool) {
            auto sheet = weak.lock();
            // The sheet may be gone or on its way out by the time the slide ends, and then its
            // presentation is not reported.
            if (!sheet || !sheet->visible_ || sheet->dismissing_) return;
            if (auto d = sheet->delegate()) d->didPresentActionSheet(*sheet);
        });
}

void ActionSheet::buttonTapped(int index) {
    if (!visible_ || dismissing_) return;
    // Keeps the sheet alive if the delegate drops its last other reference during the call. If the
    // delegate dismisses the sheet itself, the dismissal below returns at its guard.
    auto keep = shared_from_this();
    if (auto d = delegate()) d->actionSheetClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    if (!visible_ || dismissing_) return;
    // Set before the delegate is told, so a dismissal made from that callback does nothing.
    dismissing_ = true;
    auto self = std::static_pointer_cast<ActionSheet>(shared_from_this());
    if (auto d = delegate()) d->actionSheetWillDismissWithButtonIndex(*this, buttonIndex);
    // Holds the sheet strongly, since removing the backdrop may release the last other owner.
    // Clearing visible_ before the final callback lets the delegate show the sheet again from
    // there.
    auto finish = [self, buttonIndex] {
        self->visible_ = false;
        if (auto b = self->backdrop_.lock()) b->removeFromSuperview();
        self->removeFromSuperview();
        if (auto d = self->delegate()) d->actionSheetDidDismissWithButtonIndex(*self, buttonIndex);
    };
    auto backdrop = backdrop_.lock();
    auto* parent = backdrop ? backdrop->superview() : nullptr;
    if (animated && parent) {
        double h = parent->bounds().height();
        animate(
            kAnimationSeconds,
            [&] {
                backdrop->setBackgroundColor(gfx::Color::clear());
                setCenter({center().x, h + bounds().height() / 2});
            },
            [finish](bool) { finish(); });
    } else {
        finish();
    }
}

}  // namespace ui
