/*
 * Keeps a label's text and styling and works out how to draw them. Drawing goes from the fitted
 * font through the text style to the text rectangle, each computed afresh from the fields and
 * bounds, so a setter has only to request a redraw. Measuring for sizeThatFits takes another path
 * and uses the set font, never the shrunken one.
 */
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"
#include "gfx/TextLayout.h"

namespace ui {

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(gfx::Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(gfx::Font font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void Label::setTextColor(gfx::Color color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(gfx::Color color) {
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setLineBreakMode(gfx::LineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, which means no fixed limit.
    numberOfLines_ = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(double size) {
    minimumFontSize_ = std::max(0.0, size);
    setNeedsDisplay();
}

void Label::setShadowColor(std::optional<gfx::Color> color) {
    shadowColor_ = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(gfx::Size offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

gfx::Font Label::fittedFont() const {
    // Shrinking applies to exactly one line; with 0 or several lines the set font is used as it
    // is.
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return font_;
    double width = bounds().width();
    gfx::Font font = font_;
    // The smallest size allowed is the set minimum, or 4 when there is none, but never more than
    // the font's own size: a 3-point font stays at 3.
    double floor = minimumFontSize_ > 0 ? std::min(minimumFontSize_, font_.size()) : std::min(4.0, font_.size());
    // Steps down by half a point and measures again. The last step is held at the floor: from 10.2
    // with a floor of 10 it goes to 10, not 9.7. Text still too wide there is left to the line
    // break mode.
    while (font.size() > floor && gfx::TextLayout::measureLine(text_, font).width > width)
        font = font.withSize(std::max(floor, font.size() - 0.5));
    return font;
}

gfx::TextStyle Label::textStyle() const {
    gfx::TextStyle style;
    style.font = fittedFont();
    style.color = highlighted_ ? highlightedTextColor() : textColor_;
    style.alignment = alignment_;
    style.lineBreakMode = lineBreakMode_;
    style.numberOfLines = numberOfLines_;
    if (shadowColor_ && !shadowColor_->isClear()) style.shadow = gfx::TextShadow{*shadowColor_, shadowOffset_};
    return style;
}

gfx::Rect Label::textRect() const {
    gfx::Rect b = bounds();
    auto style = textStyle();
    gfx::Size used = gfx::TextLayout::measure(text_, style.font, b.size, lineBreakMode_, numberOfLines_);
    // Bounds lower than one line still get a full line height. With bounds 10 high and a 20-point
    // line, h is 20 and the offset is -5, so the text overflows evenly above and below. Rounding
    // down keeps the offset in whole points.
    double h = std::min(used.height, std::max(b.height(), style.font.lineHeight()));
    return {b.x(), b.y() + std::floor((b.height() - h) / 2), b.width(), h};
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (text_.empty()) return {0, 0};
    // A one-line label reports its natural width whatever width is offered, and so does any label
    // offered zero or less. Otherwise the text wraps at the offered width; the offered height is
    // ignored.
    double width = numberOfLines_ == 1 || size.width <= 0 ? gfx::TextLayout::kUnlimited : size.width;
    return gfx::TextLayout::measure(text_, font_, {width, gfx::TextLayout::kUnlimited}, lineBreakMode_,
                                    numberOfLines_);
}

void Label::draw(gfx::Canvas& canvas) const {
    if (text_.empty()) return;
    canvas.drawText(text_, textRect(), textStyle());
}

}  // namespace ui
