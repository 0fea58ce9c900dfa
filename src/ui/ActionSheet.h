#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

class ActionSheet;

// Every operation is optional.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int buttonIndex) { (void)sheet, (void)buttonIndex; }
    virtual void actionSheetCancel(ActionSheet& sheet) { (void)sheet; }
    virtual void willPresentActionSheet(ActionSheet& sheet) { (void)sheet; }
    virtual void didPresentActionSheet(ActionSheet& sheet) { (void)sheet; }
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) { (void)sheet, (void)buttonIndex; }
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) { (void)sheet, (void)buttonIndex; }
};

// A column of buttons that slides up from the bottom of a view: the destructive button first,
// then the others, the cancel button last; indexes follow that order.
class ActionSheet : public View {
public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});

    const std::string& title() const { return titleLabel_->text(); }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
    int numberOfButtons() const { return int(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    Button* buttonAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    int firstOtherButtonIndex() const;
    bool visible() const { return visible_; }

    void showInView(View& view);
    // A tap on the dimmed area above the sheet counts as the cancel button.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    static constexpr double kButtonHeight = 44;
    static constexpr double kAnimationSeconds = 0.3;

private:
    void buttonTapped(int index);
    void layoutSheet(double width);
    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::weak_ptr<View> backdrop_;   // held by the view it covers, and holding this
    int cancelIndex_ = -1, destructiveIndex_ = -1;
    bool visible_ = false, dismissing_ = false;
};

}  // namespace ui
