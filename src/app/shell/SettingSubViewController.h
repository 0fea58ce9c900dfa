#pragma once
#include <memory>
#include <string>

#include "app/shell/BaseViewController.h"

namespace ui {
class ScrollView;
class TextView;
}

namespace orv {

// What the pages opened from the settings screen share: they know how they were opened (pushed
// onto the settings stack, or presented in a stack of their own on older systems) and their
// back button undoes exactly that.
class SettingSubViewController : public BaseViewController {
public:
    bool isPush() const { return isPush_; }
    void setIsPush(bool isPush) { isPush_ = isPush; }
    // Back to the settings screen: popped (animated) when pushed, else dismissed without animation.
    virtual void goBack();

protected:
    // The settings screens' back button, sending goBack.
    void addBackButton();
    // The read-only text pages (about, agreement): the title and back button, the page's view
    // replaced by a scroll view of that frame over the settings pattern, and in it a 13-point
    // text view that takes no touches.
    struct TextPage {
        std::shared_ptr<ui::ScrollView> scrollView;
        std::shared_ptr<ui::TextView> textView;
    };
    TextPage buildTextPage(const std::string& title, gfx::Rect scrollFrame);

private:
    bool isPush_ = false;
};

}  // namespace orv
