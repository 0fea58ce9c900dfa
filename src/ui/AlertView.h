#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

class AlertView;

// Every operation is optional.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& alertView, int buttonIndex) { (void)alertView, (void)buttonIndex; }
    virtual void alertViewCancel(AlertView& alertView) { (void)alertView; }
    // Called once the alert is laid out and before it is on screen: changes made here stay.
    virtual void willPresentAlertView(AlertView& alertView) { (void)alertView; }
    virtual void didPresentAlertView(AlertView& alertView) { (void)alertView; }
    virtual void alertViewWillDismissWithButtonIndex(AlertView& alertView, int buttonIndex) { (void)alertView, (void)buttonIndex; }
    virtual void alertViewDidDismissWithButtonIndex(AlertView& alertView, int buttonIndex) { (void)alertView, (void)buttonIndex; }
};

// A modal box in the middle of the front window over a dimmed backdrop: title, message and
// buttons (the cancel button first, at index 0, then the others in order). Its buttons are direct
// subviews, so a subclass or delegate may rearrange them in willPresentAlertView.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});

    const std::string& title() const { return titleLabel_->text(); }
    void setTitle(std::string title);
    const std::string& message() const { return messageLabel_->text(); }
    void setMessage(std::string message);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return int(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    Button* buttonAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index);
    int firstOtherButtonIndex() const;
    bool visible() const { return visible_; }

    void show();
    // A second dismiss, or one of an alert never shown, does nothing.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // Where alerts appear: the application's key window unless a host is set (tests set one).
    static void setPresentationHost(std::function<std::shared_ptr<View>()> host);
    static std::shared_ptr<View> presentationHost();

    static constexpr double kWidth = 284;
    static constexpr double kButtonHeight = 43;
    static constexpr double kAnimationSeconds = 0.2;

    void draw(gfx::Canvas& canvas) const override;

protected:
    // Sizes the alert for its texts and places its labels and buttons; run by show() before
    // willPresentAlertView. A subclass may extend it.
    virtual void layoutAlert();
    void buttonTapped(int index);

private:
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::weak_ptr<View> backdrop_;   // held by the view it covers, and holding this
    int cancelIndex_ = -1;
    bool visible_ = false;
    bool dismissing_ = false;
};

}  // namespace ui
