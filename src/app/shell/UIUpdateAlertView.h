#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ui/AlertView.h"
#include "ui/TextViewDelegate.h"

namespace ui {
class ImageView;
class TextView;
}

namespace orv {

// The update alert: the release notes in a scrolling text area over a stretched background,
// placed where the alert's message would stand. The message only reserves height; the update
// checker lays the area and the buttons out as the alert is about to appear.
class UIUpdateAlertView : public ui::AlertView, public ui::TextViewDelegate {
public:
    // The alert with its text area built (the area refuses editing through its delegate, this
    // alert, so it scrolls but takes no typing).
    static std::shared_ptr<UIUpdateAlertView> create(std::string title, std::string message,
                                                     std::weak_ptr<ui::AlertViewDelegate> delegate,
                                                     std::string cancelButtonTitle, std::string otherButtonTitle);
    UIUpdateAlertView(std::string title, std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
                      std::string cancelButtonTitle, std::string otherButtonTitle);

    const std::optional<std::string>& textViewText() const { return textViewText_; }
    void setTextViewText(std::optional<std::string> text) { textViewText_ = std::move(text); }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::ImageView>& textBackgroundImageView() const { return textBackgroundImageView_; }

    bool textViewShouldBeginEditing(ui::TextView& textView) override;

    static inline const gfx::Rect kTextFrame{11, 49, 262, 52};

private:
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::ImageView> textBackgroundImageView_;
    std::optional<std::string> textViewText_;
};

}  // namespace orv
