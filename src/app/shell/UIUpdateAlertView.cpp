/*
 * Builds an alert with a text area and a background image at the same starting frame. Construction
 * goes through the factory, because the text view's delegate is the alert itself and can be set
 * only once a shared pointer owns it. The notes are merely stored here; they are put into the text
 * view, and the views resized, when the alert is about to appear.
 */
#include "app/shell/UIUpdateAlertView.h"

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/TextView.h"

namespace orv {

std::shared_ptr<UIUpdateAlertView> UIUpdateAlertView::create(std::string title, std::string message,
                                                             std::weak_ptr<ui::AlertViewDelegate> delegate,
                                                             std::string cancelButtonTitle, std::string otherButtonTitle) {
    auto alert = std::make_shared<UIUpdateAlertView>(std::move(title), std::move(message), std::move(delegate),
                                                     std::move(cancelButtonTitle), std::move(otherButtonTitle));
    alert->textView_->setDelegate(alert->weakSelf<UIUpdateAlertView>());
    return alert;
}

UIUpdateAlertView::UIUpdateAlertView(std::string title, std::string message,
                                     std::weak_ptr<ui::AlertViewDelegate> delegate, std::string cancelButtonTitle,
                                     std::string otherButtonTitle)
    : ui::AlertView(std::move(title), std::move(message), std::move(delegate), std::move(cancelButtonTitle),
                    {std::move(otherButtonTitle)}) {
    textBackgroundImageView_ = std::make_shared<ui::ImageView>(kTextFrame);
    // If the image cannot be loaded, the view stays in place without a picture, so code that later
    // moves or shows it needs no null check.
    if (auto image = ui::Image::named("setting_update_alert_text_bg"))
        textBackgroundImageView_->setImage(image->stretchableImageWithLeftCapWidth(5, 5));
    textView_ = std::make_shared<ui::TextView>(kTextFrame);
    textView_->setBackgroundColor(gfx::Color::white());
    textView_->setTextColor(gfx::Color::black());
    textView_->setFont(gfx::Font::system(16));
    textView_->setCornerRadius(5.0);
    textView_->setClipsToBounds(true);
    // Editable and open to touches, yet typing never starts, because the delegate refuses it when
    // editing is about to begin.
    textView_->setEditable(true);
    textView_->setUserInteractionEnabled(true);
    // The background goes in first so that it lies beneath the text view.
    addSubview(textBackgroundImageView_);
    addSubview(textView_);
}

bool UIUpdateAlertView::textViewShouldBeginEditing(ui::TextView&) { return false; }

}  // namespace orv
