#include "app/live/UIAutoHeightInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/utility/TivPrompt.h"
#include "app/utility/Utility_SystemInfo.h"
#include "ui/Animation.h"
#include "ui/Image.h"

namespace orv {

namespace {

constexpr double kChildInset = 4;   // the text view sits this far inside the input on every side
constexpr double kFontSize = 13;

// An offset the last resize or a shorter text left outside the rest range goes back into it:
// the text view does not scroll a text that fits, so nothing else would bring it back.
void keepOffsetInRestRange(ui::ScrollView& view) {
    gfx::Point p = view.contentOffset();
    double y = std::clamp(p.y, view.minimumContentOffset().y, view.maximumContentOffset().y);
    if (y != p.y) view.setContentOffset({p.x, y});
}

}  // namespace

std::shared_ptr<UIAutoHeightInput> UIAutoHeightInput::initWithFrame(gfx::Rect frame) {
    auto input = std::make_shared<UIAutoHeightInput>(frame);
    input->build();
    return input;
}

UIAutoHeightInput::UIAutoHeightInput(gfx::Rect frame) : ui::View(frame) {}

std::weak_ptr<ui::TextViewDelegate> UIAutoHeightInput::selfAsTextViewDelegate() {
    return std::static_pointer_cast<UIAutoHeightInput>(shared_from_this());
}

void UIAutoHeightInput::build() {
    double w = frame().width(), h = frame().height();
    forceSizeUpdate_ = false;
    setAutoresizingMask(ui::FlexibleWidth);

    internalTextView_ = std::make_shared<UIAutoHeightInputInternal>(
        gfx::Rect{kChildInset, kChildInset, w - 2 * kChildInset, h - 2 * kChildInset});
    auto& text = *internalTextView_;
    text.setDelegate(selfAsTextViewDelegate());
    text.setFont(gfx::Font::system(kFontSize));
    text.setContentInset({-6, 0, -4, 0});
    text.setText("-");
    text.setScrollEnabled(false);
    text.setOpaque(false);
    text.setBackgroundColor(gfx::Color::clear());
    text.setShowsHorizontalScrollIndicator(false);
    text.setEnablesReturnKeyAutomatically(true);
    text.sizeToFit();
    text.setCornerRadius(5);
    text.setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    placeholderLabel_ = std::make_shared<ui::Label>(gfx::Rect{7, 0, w - 16, h});
    placeholderLabel_->setText(placeholder_);
    placeholderLabel_->setFont(text.font());
    placeholderLabel_->setBackgroundColor(gfx::Color::clear());
    placeholderLabel_->setTextColor(gfx::Color::rgb(66, 66, 66));
    text.addSubview(placeholderLabel_);

    textViewBackgroundImage_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, w, h});
    if (auto field = ui::Image::named("text_bg")) {
        // Only the middle column and row stretch: the rounded ends keep their shape at any size.
        gfx::Size size = field->size();
        textViewBackgroundImage_->setImage(
            field->stretchableImageWithLeftCapWidth(std::floor(size.width / 2), std::floor(size.height / 2)));
    }
    textViewBackgroundImage_->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(textViewBackgroundImage_);
    addSubview(internalTextView_);

    setMinimumNumberOfLines(1);
    animateHeightChange_ = true;
    text.setText("");
    setMaximumNumberOfLines(13);
    sizeToFit();
}

// ---- measuring

int UIAutoHeightInput::getcontentsizeheight(const ui::TextView& textView) {
    double height = Utility_SystemInfo::systemVersionBelow("7.0") ? textView.contentSize().height
                                                                   : textView.sizeThatFits(textView.frame().size).height;
    return static_cast<int>(height);
}

std::string UIAutoHeightInput::lineSample(int lines) {
    std::string sample = "-";
    for (int i = 0; i < lines - 2; ++i) sample += "\n|W|";
    return sample;
}

std::string UIAutoHeightInput::cutToUnits(const std::string& text, size_t units) {
    // utf8Offset falls back to the start of a character that the position would split.
    return text.substr(0, ui::text::utf8Offset(text, units));
}

int UIAutoHeightInput::measureSample(const std::string& sample) {
    auto& view = *internalTextView_;
    std::string kept = view.text();
    view.setHidden(true);
    view.setDelegate({});
    view.setText(sample);
    int height = getcontentsizeheight(view);
    view.setText(kept);
    view.setHidden(false);
    view.setDelegate(selfAsTextViewDelegate());
    return height;
}

void UIAutoHeightInput::setMaximumNumberOfLines(int lines) {
    int height = measureSample(lineSample(lines));
    bool changed = height != maximumHeight_;
    maximumHeight_ = height;
    maximumNumberOfLines_ = lines;
    if (!changed) return;
    forceSizeUpdate_ = true;
    textViewDidChange(*internalTextView_);
}

void UIAutoHeightInput::setMinimumNumberOfLines(int lines) {
    minimumHeight_ = measureSample(lineSample(lines));
    sizeToFit();
    minimumNumberOfLines_ = lines;
}

void UIAutoHeightInput::sizeToFit() {
    if (!text().empty()) return;
    gfx::Rect f = frame();
    setFrame({f.x(), f.y(), f.width(), double(minimumHeight_)});
}

void UIAutoHeightInput::setFrame(gfx::Rect frame) {
    ui::View::setFrame(frame);
    placeChildren(frame);
    forceSizeUpdate_ = true;
}

void UIAutoHeightInput::placeChildren(gfx::Rect frame) {
    double w = frame.width(), h = frame.height();
    internalTextView_->setFrame({kChildInset, kChildInset, w - 2 * kChildInset, h - 2 * kChildInset});
    textViewBackgroundImage_->setFrame({0, 0, w, h});
}

// ---- the change routine

void UIAutoHeightInput::textViewDidChange(ui::TextView&) {
    auto& view = *internalTextView_;
    placeholderLabel_->setAlpha(view.hasText() ? 0 : 1);
    int height = getcontentsizeheight(view);
    if (height < minimumHeight_ || !view.hasText()) height = minimumHeight_;

    double current = view.frame().height();
    if (current != height || forceSizeUpdate_) {
        forceSizeUpdate_ = false;
        std::optional<int> target;
        if (height <= maximumHeight_) target = height;
        else if (current <= maximumHeight_) target = maximumHeight_;
        if (target) {
            resizeTo(*target);
            height = *target;
        }
    }

    if (height < maximumHeight_) {
        view.setScrollEnabled(false);
    } else if (!view.scrollEnabled()) {
        view.setScrollEnabled(true);
        view.flashScrollIndicators();
        // The edit that made the text overflow came before scrolling was on: bring its caret in.
        view.scrollRangeToVisible(view.selectedRange());
    }
    keepOffsetInRestRange(view);
    if (auto d = delegate()) d->autoHeightInputDidChange(*this);
}

void UIAutoHeightInput::resizeTo(double height) {
    auto change = [this, height] {
        if (auto d = delegate()) d->autoHeightInputWillChangeHeight(*this, height);
        gfx::Rect f = frame();
        setFrame({f.x(), f.y(), f.width(), height});
    };
    if (animateHeightChange_) {
        std::weak_ptr<UIAutoHeightInput> weak = std::static_pointer_cast<UIAutoHeightInput>(shared_from_this());
        ui::animate(kHeightAnimationSeconds, change, [weak](bool) {
            if (auto self = weak.lock()) self->growDidStop();
        });
        return;
    }
    change();
    if (auto d = delegate()) d->autoHeightInputDidChangeHeight(*this, height);
}

// ---- text and forwarded properties

void UIAutoHeightInput::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    placeholderLabel_->setText(placeholder_);
}

const std::string& UIAutoHeightInput::text() const { return internalTextView_->text(); }

void UIAutoHeightInput::setText(std::string text) {
    internalTextView_->setText(std::move(text));
    textViewDidChange(*internalTextView_);
}

void UIAutoHeightInput::clearText() {
    internalTextView_->setText("");
    textViewDidChange(*internalTextView_);
}

const gfx::Font& UIAutoHeightInput::font() const { return internalTextView_->font(); }

void UIAutoHeightInput::setFont(gfx::Font font) {
    internalTextView_->setFont(std::move(font));
    setMaximumNumberOfLines(maximumNumberOfLines_);
    setMinimumNumberOfLines(minimumNumberOfLines_);
}

gfx::Color UIAutoHeightInput::textColor() const { return internalTextView_->textColor(); }
void UIAutoHeightInput::setTextColor(gfx::Color color) { internalTextView_->setTextColor(color); }
gfx::TextAlignment UIAutoHeightInput::textAlignment() const { return internalTextView_->textAlignment(); }
void UIAutoHeightInput::setTextAlignment(gfx::TextAlignment alignment) { internalTextView_->setTextAlignment(alignment); }
ui::TextRange UIAutoHeightInput::selectedRange() const { return internalTextView_->selectedRange(); }
void UIAutoHeightInput::setSelectedRange(ui::TextRange range) { internalTextView_->setSelectedRange(range); }
bool UIAutoHeightInput::isEditable() const { return internalTextView_->isEditable(); }
void UIAutoHeightInput::setEditable(bool editable) { internalTextView_->setEditable(editable); }
ui::ReturnKeyType UIAutoHeightInput::returnKeyType() const { return internalTextView_->returnKeyType(); }
void UIAutoHeightInput::setReturnKeyType(ui::ReturnKeyType type) { internalTextView_->setReturnKeyType(type); }
unsigned UIAutoHeightInput::dataDetectorTypes() const { return internalTextView_->dataDetectorTypes(); }
void UIAutoHeightInput::setDataDetectorTypes(unsigned types) { internalTextView_->setDataDetectorTypes(types); }
bool UIAutoHeightInput::hasText() const { return internalTextView_->hasText(); }
void UIAutoHeightInput::scrollRangeToVisible(ui::TextRange range) { internalTextView_->scrollRangeToVisible(range); }

void UIAutoHeightInput::setTextViewBackgroundImage(std::shared_ptr<ui::ImageView> view) {
    textViewBackgroundImage_ = std::move(view);
}

bool UIAutoHeightInput::becomeFirstResponder() {
    ui::View::becomeFirstResponder();
    return internalTextView_->becomeFirstResponder();
}

bool UIAutoHeightInput::resignFirstResponder() {
    ui::View::resignFirstResponder();
    return internalTextView_->resignFirstResponder();
}

// ---- the text view's events

bool UIAutoHeightInput::textViewShouldBeginEditing(ui::TextView&) {
    auto d = delegate();
    return d ? d->autoHeightInputShouldBeginEditing(*this) : true;
}

bool UIAutoHeightInput::textViewShouldEndEditing(ui::TextView&) {
    auto d = delegate();
    return d ? d->autoHeightInputShouldEndEditing(*this) : true;
}

void UIAutoHeightInput::textViewDidBeginEditing(ui::TextView&) {
    if (auto d = delegate()) d->autoHeightInputDidBeginEditing(*this);
}

void UIAutoHeightInput::textViewDidEndEditing(ui::TextView&) {
    if (auto d = delegate()) d->autoHeightInputDidEndEditing(*this);
}

void UIAutoHeightInput::textViewDidChangeSelection(ui::TextView&) {
    if (auto d = delegate()) d->autoHeightInputDidChangeSelection(*this);
}

bool UIAutoHeightInput::textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& replacementText) {
    std::string current = internalTextView_->text();
    if (current.empty() && replacementText.empty()) return false;
    if (replacementText == "\n") {
        if (auto d = delegate()) {
            if (auto handled = d->autoHeightInputShouldReturn(*this)) return !*handled;
        }
    }
    // The range being replaced is not subtracted: a selection typed over at the limit is refused.
    size_t currentLength = ui::text::utf16Length(current);
    if (currentLength + ui::text::utf16Length(replacementText) <= kMaxLength) return true;
    if (currentLength > kMaxLength) internalTextView_->setText(cutToUnits(current, kMaxLength));
    TivPrompt::sharedInstance()->showPromptWithTypeRaised(TivPrompt::kPromptTypeCommon, kLimitText, kLimitToastRaise);
    return false;
}

}  // namespace orv
