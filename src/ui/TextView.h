#pragma once
#include <memory>
#include <string>

#include "gfx/Font.h"
#include "gfx/TextStyle.h"
#include "ui/ScrollView.h"
#include "ui/TextContent.h"
#include "ui/TextEditing.h"
#include "ui/TextViewDelegate.h"

namespace ui {

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// Multi-line text, editable or read-only. The text sits 8 points inside the view on every side;
// its content is that tall plus the text's lines. Ranges at the interface count UTF-16 units.
// While editing, the view scrolls (through setContentOffset) to keep the caret in sight.
class TextView : public ScrollView, public TextContent {
public:
    explicit TextView(gfx::Rect frame = {});
    ~TextView() override;

    static constexpr double kTextInset = 8;

    const std::string& text() const { return text_; }
    // From code: moves the caret to the end; the delegate hears no change.
    void setText(std::string text);
    bool hasText() const { return !text_.empty(); }
    const gfx::Font& font() const { return font_; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    // On: a Return typed while the view is empty is ignored, as the keyboard's key is disabled then.
    bool enablesReturnKeyAutomatically() const { return enablesReturnKey_; }
    void setEnablesReturnKeyAutomatically(bool on) { enablesReturnKey_ = on; }
    unsigned dataDetectorTypes() const { return dataDetectorTypes_; }
    void setDataDetectorTypes(unsigned types) { dataDetectorTypes_ = types; }

    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);
    void scrollRangeToVisible(TextRange range);

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);

    // The height the text needs in the given width, insets included; the width is kept.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    // Top of the caret's line and its height, in content coordinates.
    gfx::Rect caretRect() const;

    // Editing by the user, as the host sends it to the first responder: typed text and input
    // method commits, Return as "\n", Backspace, and paste of the clipboard's text.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void paste(const std::string& text);

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditing() const { return isFirstResponder(); }

    void touchesEnded(const Touches& touches, const Event& event) override;
    std::string visibleText() const override { return text_; }
    void draw(gfx::Canvas& canvas) const override;

protected:
    void layoutSubviews() override;

private:
    void edit(TextRange range, const std::string& replacement);
    void updateContentSize();
    void scrollToCaret();
    gfx::TextStyle style() const;

    std::string text_;
    gfx::Font font_ = gfx::Font::system(12);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    bool editable_ = true;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool enablesReturnKey_ = false;
    unsigned dataDetectorTypes_ = 0;
    TextRange selection_;
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
