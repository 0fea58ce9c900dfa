#pragma once
#include <optional>
#include <string>

#include "gfx/Font.h"
#include "gfx/TextStyle.h"
#include "ui/View.h"

namespace ui {

// Read-only text, centred vertically in the bounds. One line unless told otherwise; a line that
// does not fit ends in an ellipsis.
class Label : public View {
public:
    Label();
    explicit Label(gfx::Rect frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const gfx::Font& font() const { return font_; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    gfx::Color highlightedTextColor() const { return highlightedTextColor_.value_or(textColor_); }
    void setHighlightedTextColor(gfx::Color color);
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    gfx::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(gfx::LineBreakMode mode);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);   // 0 = as many as fit
    // One-line labels shrink the font, down to minimumFontSize, until the text fits the width.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size);
    // No shadow while the colour is unset or clear.
    std::optional<gfx::Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> color);
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);

    // The font actually drawn: the set font, or a smaller one when adjusting to the width.
    gfx::Font fittedFont() const;
    gfx::TextStyle textStyle() const;
    // The rectangle the text takes inside the bounds.
    gfx::Rect textRect() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Canvas& canvas) const override;

private:
    std::string text_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    std::optional<gfx::Color> highlightedTextColor_;
    bool highlighted_ = false;
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    gfx::LineBreakMode lineBreakMode_ = gfx::LineBreakMode::TailTruncation;
    int numberOfLines_ = 1;
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
    std::optional<gfx::Color> shadowColor_;
    gfx::Size shadowOffset_{0, -1};
};

}  // namespace ui
