#pragma once
#include <memory>
#include <string>

#include "app/live/UIAutoHeightInputDelegate.h"
#include "app/live/UIAutoHeightInputInternal.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextViewDelegate.h"
#include "ui/View.h"

namespace orv {

// A text input that grows and shrinks with its text between a minimum and a maximum number of
// lines, shows a placeholder while empty and takes at most 70 text units (UTF-16, as the server's
// limit counts them), with a toast when more is typed. Its text view is its own child and reports
// to it; it tells its owner through UIAutoHeightInputDelegate.
class UIAutoHeightInput : public ui::View, public ui::TextViewDelegate {
public:
    static std::shared_ptr<UIAutoHeightInput> initWithFrame(gfx::Rect frame);

    // The frame also places the text view 4 points inside and the field artwork over the whole.
    void setFrame(gfx::Rect frame);
    // While empty: back to the minimum height.
    void sizeToFit();

    int maximumNumberOfLines() const { return maximumNumberOfLines_; }
    void setMaximumNumberOfLines(int lines);
    int minimumNumberOfLines() const { return minimumNumberOfLines_; }
    void setMinimumNumberOfLines(int lines);
    int minimumHeight() const { return minimumHeight_; }
    int maximumHeight() const { return maximumHeight_; }

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);

    // Setting the text runs the change routine (height, placeholder, delegate) at once.
    const std::string& text() const;
    void setText(std::string text);
    void clearText();
    const gfx::Font& font() const;
    // Both line limits are measured again in the new font.
    void setFont(gfx::Font font);
    gfx::Color textColor() const;
    void setTextColor(gfx::Color color);
    gfx::TextAlignment textAlignment() const;
    void setTextAlignment(gfx::TextAlignment alignment);
    ui::TextRange selectedRange() const;
    void setSelectedRange(ui::TextRange range);
    bool isEditable() const;
    void setEditable(bool editable);
    ui::ReturnKeyType returnKeyType() const;
    void setReturnKeyType(ui::ReturnKeyType type);
    unsigned dataDetectorTypes() const;
    void setDataDetectorTypes(unsigned types);
    bool hasText() const;
    void scrollRangeToVisible(ui::TextRange range);

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    const std::shared_ptr<UIAutoHeightInputInternal>& internalTextView() const { return internalTextView_; }
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<ui::ImageView>& textViewBackgroundImage() const { return textViewBackgroundImage_; }
    void setTextViewBackgroundImage(std::shared_ptr<ui::ImageView> view);
    std::shared_ptr<UIAutoHeightInputDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIAutoHeightInputDelegate> delegate) { delegate_ = std::move(delegate); }
    bool animateHeightChange() const { return animateHeightChange_; }
    void setAnimateHeightChange(bool animate) { animateHeightChange_ = animate; }
    bool forceSizeUpdate() const { return forceSizeUpdate_; }

    // The height a text view's text needs, in whole points.
    static int getcontentsizeheight(const ui::TextView& textView);
    // A text that measures n lines in the input's text view.
    static std::string lineSample(int lines);
    // The first `units` UTF-16 units of text, cut before a character that would be split.
    static std::string cutToUnits(const std::string& text, size_t units);

    // The change routine, also run for the input's own changes from code.
    void textViewDidChange(ui::TextView& textView) override;
    void growDidStop() {}

    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    bool textViewShouldEndEditing(ui::TextView& textView) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    // The length filter: at most kMaxLength units, Return offered to the delegate first.
    bool textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                         const std::string& replacementText) override;
    void textViewDidChangeSelection(ui::TextView& textView) override;

    static constexpr size_t kMaxLength = 70;
    static constexpr const char* kLimitText = "限70字";
    static constexpr double kLimitToastRaise = 25;
    static constexpr double kHeightAnimationSeconds = 0.1;

    explicit UIAutoHeightInput(gfx::Rect frame);

private:
    void build();
    // Measures `sample` in the text view with its delegate detached, then restores its text.
    int measureSample(const std::string& sample);
    void resizeTo(double height);
    void placeChildren(gfx::Rect frame);
    std::weak_ptr<ui::TextViewDelegate> selfAsTextViewDelegate();

    std::shared_ptr<UIAutoHeightInputInternal> internalTextView_;
    std::shared_ptr<ui::ImageView> textViewBackgroundImage_;
    std::shared_ptr<ui::Label> placeholderLabel_;
    std::string placeholder_;
    int minimumHeight_ = 0;
    int maximumHeight_ = 0;
    int minimumNumberOfLines_ = 1;
    int maximumNumberOfLines_ = 13;
    bool animateHeightChange_ = true;
    bool forceSizeUpdate_ = false;
    std::weak_ptr<UIAutoHeightInputDelegate> delegate_;
};

}  // namespace orv
