#pragma once
#include <memory>
#include <string>

#include "app/shell/SettingSubViewController.h"

namespace orv {

// The user agreement: the text of the "agreement.txt" resource in a page that scrolls as a whole
// to the text's end. A missing or unreadable resource shows an empty page.
class UserAgreementController : public SettingSubViewController {
public:
    std::string className() const override { return "UserAgreementController"; }
    void viewDidLoad() override;

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    // The size the text takes word-wrapped in the text view's 272-point line width.
    static gfx::Size textSize(const std::string& text);

private:
    std::shared_ptr<ui::TextView> textView_;
};

}  // namespace orv
