#include "ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/TextLayout.h"
#include "ui/Keyboard.h"

namespace ui {

TextView::TextView(gfx::Rect frame) : ScrollView(frame) {
    setBackgroundColor(gfx::Color::white());
    setShowsHorizontalScrollIndicator(false);
    updateContentSize();
}

TextView::~TextView() = default;

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    delegate_ = delegate;
    // The same object gets the scroll callbacks through the base class. Locking an expired
    // delegate gives null, which leaves the base with an empty pointer.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
}

gfx::TextStyle TextView::style() const {
    gfx::TextStyle s;
    s.font = font_;
    s.color = textColor_;
    s.alignment = alignment_;
    return s;
}

// ---- text and attributes

void TextView::setText(std::string text) {
    text_ = text::validUtf8(text);
    selection_ = {text::utf16Length(text_), 0};
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(gfx::Font font) {
    font_ = std::move(font);
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(gfx::Color color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    // The delegate may refuse to end editing. The view then stays first responder, but edit()
    // turns input away because editable_ is already false.
    if (!editable && isFirstResponder()) resignFirstResponder();
}

void TextView::setSelectedRange(TextRange range) {
    TextRange clamped = text::clamp(text_, range);
    // Compared after clamping, so asking for {99, 0} when the caret already stands at the end of a
    // shorter text tells the delegate nothing.
    if (clamped == selection_) return;
    selection_ = clamped;
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidChangeSelection(*this);
}

// ---- measuring

gfx::Size TextView::sizeThatFits(gfx::Size size) const {
    double width = std::max(0.0, size.width - 2 * kTextInset);
    // Empty text still takes one line, which leaves room for the caret. Three lines of height 14
    // need 3 * 14 + 2 * 8 = 58.
    int lines = std::max(1, gfx::TextLayout::lineCount(text_, font_, width));
    return {size.width, lines * font_.lineHeight() + 2 * kTextInset};
}

void TextView::updateContentSize() {
    gfx::Size fits = sizeThatFits(bounds().size);
    setContentSize({bounds().width(), fits.height});
}

gfx::Rect TextView::caretRect() const {
    std::string before = text::substring(text_, {0, selection_.end()});
    double width = std::max(0.0, bounds().width() - 2 * kTextInset);
    // The lines up to the end of the selection give the caret's row, counted from 0: "ab\ncd" in a
    // wide view is two lines, so row 1, whose top is 8 + 14 = 22 at line height 14.
    int line = std::max(1, gfx::TextLayout::lineCount(before, font_, width)) - 1;
    size_t lineStart = before.rfind('\n');
    std::string lastLine = lineStart == std::string::npos ? before : before.substr(lineStart + 1);
    double x = std::min(width, gfx::TextLayout::measureLine(lastLine, font_).width);
    return {kTextInset + x, kTextInset + line * font_.lineHeight(), 2, font_.lineHeight()};
}

void TextView::scrollRangeToVisible(TextRange range) {
    // scrollToCaret() finds its target through selection_, so the range is lent to it and the real
    // selection put back. It is the end of the range that comes into view, and the delegate hears
    // of no selection change.
    TextRange keep = selection_;
    selection_ = text::clamp(text_, range);
    scrollToCaret();
    selection_ = keep;
}

void TextView::scrollToCaret() {
    if (!scrollEnabled()) return;
    gfx::Rect caret = caretRect();
    gfx::Point offset = contentOffset();
    double visibleTop = offset.y, visibleBottom = offset.y + bounds().height();
    double y = offset.y;
    // Moves just far enough to show the caret with its inset. In a view 100 high at offset 0, a
    // caret from 120 to 134 gives 134 + 8 - 100 = 42.
    if (caret.maxY() + kTextInset > visibleBottom) y = caret.maxY() + kTextInset - bounds().height();
    else if (caret.y() - kTextInset < visibleTop) y = caret.y() - kTextInset;
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    if (y != offset.y) setContentOffset({offset.x, y});
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A new width wraps the text differently, so the height is measured again.
    updateContentSize();
}

// ---- editing

void TextView::edit(TextRange range, const std::string& replacement) {
    if (!editable_) return;
    std::string clean = text::validUtf8(replacement);
    range = text::clamp(text_, range);
    if (auto d = delegate(); d && !d->textViewShouldChangeTextInRange(*this, range, clean)) return;
    std::string next = text::replace(text_, range, clean);
    // Compared before the move below, which hands the new text over to text_.
    bool changed = next != text_;
    text_ = std::move(next);
    TextRange caret{range.location + text::utf16Length(clean), 0};
    bool moved = caret != selection_;
    selection_ = caret;
    // Must come before scrollToCaret(), which limits the offset by the content size: with the old
    // height, a caret on a freshly added last line could stay out of reach.
    updateContentSize();
    scrollToCaret();
    setNeedsDisplay();
    // Asked for once text, selection and scroll position are settled, so the callbacks read the
    // finished state. The local pointer keeps the delegate alive through both.
    auto d = delegate();
    if (changed && d) d->textViewDidChange(*this);
    if (moved && d) d->textViewDidChangeSelection(*this);
}

void TextView::insertText(const std::string& text) {
    // A keyboard whose Return key is enabled only while there is text sends no Return while empty.
    if (enablesReturnKey_ && text == "\n" && text_.empty()) return;
    edit(selection_, text);
}

void TextView::deleteBackward() {
    TextRange range = selection_.length > 0 ? selection_ : text::characterBefore(text_, selection_.location);
    edit(range, "");
}

void TextView::paste(const std::string& text) { edit(selection_, text); }

// ---- first responder

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    Keyboard::shared().beginSwitch();
    bool became = ScrollView::becomeFirstResponder();
    // Closes the switch on failure too, as the result is tested only afterwards.
    Keyboard::shared().endSwitch();
    if (!became) return false;
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    Keyboard::shared().show();
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return ScrollView::resignFirstResponder();
    if (auto d = delegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    ScrollView::resignFirstResponder();
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    Keyboard::shared().hide();
    return true;
}

void TextView::touchesEnded(const Touches& touches, const Event& event) {
    // A tap starts editing; the caret goes to the end of the text.
    if (editable_ && !isFirstResponder()) {
        // Goes through setSelectedRange(), so the delegate hears of the caret only if it really
        // moves.
        if (becomeFirstResponder()) setSelectedRange({text::utf16Length(text_), 0});
        return;
    }
    // A tap during editing reaches neither branch and leaves the caret where it is.
    if (!editable_) ScrollView::touchesEnded(touches, event);
}

// ---- drawing

void TextView::draw(gfx::Canvas& canvas) const {
    gfx::Size content = contentSize();
    gfx::Rect box{kTextInset, kTextInset, std::max(0.0, bounds().width() - 2 * kTextInset),
                  std::max(font_.lineHeight(), content.height - 2 * kTextInset)};
    canvas.drawText(text_, box, style());
    // A selection of one or more units shows no caret.
    if (isFirstResponder() && selection_.length == 0) {
        gfx::Rect caret = caretRect();
        canvas.fillRect({caret.x(), caret.y(), 2, caret.height()}, gfx::Color::rgb(66, 107, 242));
    }
}

}  // namespace ui
