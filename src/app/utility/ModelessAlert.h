#pragma once
#include <memory>
#include <string>

#include "app/utility/ModelessAlertDelegate.h"
#include "ui/View.h"

namespace sys {
class Timer;
}
namespace ui {
class Label;
}

namespace orv {

// The toast bubble: one line of white text on a half-transparent dark rounded box. Its frame
// starts at the origin of the view it goes into; the text box inside is centred for the screen.
class ModelessAlert : public ui::View {
public:
    static std::shared_ptr<ModelessAlert> initWithMsg(const std::string& message);

    const std::shared_ptr<ui::Label>& textView() const { return textView_; }
    void setDelegate(std::weak_ptr<ModelessAlertDelegate> delegate) { delegate_ = std::move(delegate); }

    // Adds the bubble to view and takes it away again after interval seconds.
    void setSuperView(const std::shared_ptr<ui::View>& view, double interval);
    void performDismiss();

    static constexpr double kFontSize = 16;
    static constexpr double kHeight = 40;

private:
    std::shared_ptr<ui::Label> textView_;
    std::weak_ptr<ModelessAlertDelegate> delegate_;
    std::shared_ptr<sys::Timer> timer_;
};

}  // namespace orv
