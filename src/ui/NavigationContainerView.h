#pragma once
#include <functional>

#include "ui/View.h"

namespace ui {

// The view of a navigation stack. Its layout pass puts the top screen back in place after the
// bar was shown or hidden, once the screen has finished changing its own view.
class NavigationContainerView : public View {
public:
    using View::View;
    void setLayoutHandler(std::function<void()> handler) { layout_ = std::move(handler); }
    void layoutSubviews() override {
        if (layout_) layout_();
    }

private:
    std::function<void()> layout_;
};

}  // namespace ui
