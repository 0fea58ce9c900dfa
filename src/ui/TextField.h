#pragma once
#include <memory>
#include <string>

#include "gfx/Font.h"
#include "gfx/TextStyle.h"
#include "ui/Control.h"
#include "ui/TextContent.h"
#include "ui/TextEditing.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextView.h"

namespace ui {

// The editing events a text field sends to its targets, next to the touch events of Control.
enum TextFieldControlEvent : unsigned {
    EditingDidBegin = 1 << 16,
    EditingChanged = 1 << 17,
    EditingDidEnd = 1 << 18,
    EditingDidEndOnExit = 1 << 19,
};

// One line of editable text, centred vertically by default. After every edit by the user it posts
// textDidChangeNotification with itself as the sender. Ranges count UTF-16 units.
class TextField : public Control, public TextContent {
public:
    explicit TextField(gfx::Rect frame = {});
    ~TextField() override;

    static constexpr const char* textDidChangeNotification = "TextFieldTextDidChangeNotification";

    const std::string& text() const { return text_; }
    void setText(std::string text);   // from code: no notification, no events
    bool hasText() const { return !text_.empty(); }
    const gfx::Font& font() const { return font_; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range) { selection_ = text::clamp(text_, range); }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // Editing by the user as the host sends it; Return arrives as "\n" and never enters the text.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void paste(const std::string& text);

    bool canBecomeFirstResponder() const override { return enabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditing() const { return isFirstResponder(); }

    void touchesEnded(const Touches& touches, const Event& event) override;
    std::string visibleText() const override { return text_; }
    void draw(gfx::Canvas& canvas) const override;
    // Where the line of text lies in the bounds.
    gfx::Rect textRect() const;

private:
    void edit(TextRange range, const std::string& replacement);
    void pressReturn();

    std::string text_;
    gfx::Font font_ = gfx::Font::system(12);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextRange selection_;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
