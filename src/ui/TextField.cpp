/*
 * Text typed, deleted or pasted by the user runs through edit(), which cleans it, cuts the range
 * to the text, asks the delegate and only then stores the result and tells targets and observers.
 * Taps and Return lead to becomeFirstResponder() and resignFirstResponder(), which ask the
 * delegate before the focus changes and show or hide the shared keyboard afterwards. The selection
 * counts UTF-16 units of text_, so code that replaces text_ has to set the selection as well.
 */
#include "ui/TextField.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/TextLayout.h"
#include "sys/NotificationCenter.h"
#include "ui/Keyboard.h"
#include "ui/Touch.h"

namespace ui {

TextField::TextField(gfx::Rect frame) : Control(frame) {
    setBackgroundColor(gfx::Color::clear());
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

TextField::~TextField() = default;

void TextField::setText(std::string text) {
    // The length on the next line is counted from lead bytes, which is right only for valid UTF-8,
    // so the cleaning comes first.
    text_ = text::validUtf8(text);
    selection_ = {text::utf16Length(text_), 0};
    setNeedsDisplay();
}

void TextField::setFont(gfx::Font font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextColor(gfx::Color color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

gfx::Rect TextField::textRect() const {
    gfx::Rect b = bounds();
    double h = font_.lineHeight();
    double y = 0;
    switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Center: y = (b.height() - h) / 2; break;
        case ContentVerticalAlignment::Bottom: y = b.height() - h; break;
        case ContentVerticalAlignment::Top:
        case ContentVerticalAlignment::Fill: y = 0; break;
    }
    return {0, y, b.width(), h};
}

// ---- editing

void TextField::edit(TextRange range, const std::string& replacement) {
    if (!enabled()) return;
    // One line: line breaks in pasted or committed text become spaces.
    std::string clean = text::validUtf8(replacement);
    std::replace(clean.begin(), clean.end(), '\n', ' ');
    // Clamped before the delegate is asked, so it sees a range that really lies in the text, on
    // character boundaries.
    range = text::clamp(text_, range);
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharactersInRange(*this, range, clean)) return;
    std::string next = text::replace(text_, range, clean);
    // The caret lands behind the new text: replacing {1, 1} of "abc" with "xy" puts it at 3. This
    // happens even when the text comes out the same, while the events below are sent only for a
    // real change.
    selection_ = {range.location + text::utf16Length(clean), 0};
    if (next == text_) return;
    text_ = std::move(next);
    setNeedsDisplay();
    sendActionsForControlEvents(EditingChanged);
    sys::NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
}

void TextField::insertText(const std::string& text) {
    // Only a lone line break counts as Return. One inside longer text, or one that is pasted, goes
    // to edit() instead.
    if (text == "\n" || text == "\r\n" || text == "\r") {
        pressReturn();
        return;
    }
    edit(selection_, text);
}

void TextField::deleteBackward() {
    // At the start of the text characterBefore() gives an empty range, so the edit changes nothing
    // and sends no events.
    edit(selection_.length > 0 ? selection_ : text::characterBefore(text_, selection_.location), "");
}

void TextField::paste(const std::string& text) { edit(selection_, text); }

void TextField::pressReturn() {
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return;
    auto self = shared_from_this();   // a target may remove the field
    // Sent before the field gives up focus, so targets hear this ahead of EditingDidEnd. If the
    // delegate then refuses to end editing, the field stays first responder.
    sendActionsForControlEvents(EditingDidEndOnExit);
    resignFirstResponder();
}

// ---- first responder

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    Keyboard::shared().beginSwitch();
    bool became = Control::becomeFirstResponder();
    // Called before the result is looked at, so a failed attempt also closes the switch.
    Keyboard::shared().endSwitch();
    if (!became) return false;
    setNeedsDisplay();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
    Keyboard::shared().show();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return Control::resignFirstResponder();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    Control::resignFirstResponder();
    setNeedsDisplay();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
    Keyboard::shared().hide();
    return true;
}

void TextField::touchesEnded(const Touches& touches, const Event& event) {
    Control::touchesEnded(touches, event);
    // A tap that lifts on the field starts editing with the caret at the end.
    if (!touches.empty() && bounds().contains(touches.front()->locationInView(this))) {
        // Also true for a field already being edited, so a further tap moves the caret to the end
        // again; a refusal leaves the selection alone.
        if (becomeFirstResponder()) selection_ = {text::utf16Length(text_), 0};
    }
}

// ---- drawing

void TextField::draw(gfx::Canvas& canvas) const {
    gfx::TextStyle style;
    style.font = font_;
    style.color = textColor_;
    style.alignment = alignment_;
    style.lineBreakMode = gfx::LineBreakMode::Clip;
    style.numberOfLines = 1;
    gfx::Rect box = textRect();
    canvas.drawText(text_, box, style);
    if (isFirstResponder()) {
        std::string before = text::substring(text_, {0, selection_.end()});
        double full = gfx::TextLayout::measureLine(text_, font_).width;
        double x = std::min(box.width(), gfx::TextLayout::measureLine(before, font_).width);
        // The caret shifts with the line: in a box 200 wide, with text 60 wide and 20 of it before
        // the caret, x is 20 at the left, 90 centred and 160 at the right.
        if (alignment_ == gfx::TextAlignment::Center) x += (box.width() - full) / 2;
        if (alignment_ == gfx::TextAlignment::Right) x += box.width() - full;
        // Keeps the caret, 2 wide, inside the box. The inner max matters for a box narrower than
        // that, since std::clamp needs its lower bound not to exceed the upper.
        canvas.fillRect({std::clamp(x, 0.0, std::max(0.0, box.width() - 2)), box.y(), 2, box.height()},
                        gfx::Color::rgb(66, 107, 242));
    }
}

}  // namespace ui
