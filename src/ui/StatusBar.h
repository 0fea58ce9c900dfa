#pragma once
#include "ui/DeviceOrientation.h"
#include "ui/View.h"

namespace ui {

// The simulated status bar: 20 points of clock and signal over the top of the window, turned
// with the interface orientation. It is its own small view tree, drawn by the hosts after the
// window so that nothing the window holds covers it.
class StatusBar : public View {
public:
    StatusBar();
    void layoutForOrientation(InterfaceOrientation orientation);
    gfx::Rect screenBounds() const { return screen_; }
    static gfx::Rect currentScreenBounds();
    // The clock text drawn (tests pin it).
    void setClockText(std::string text) { clock_ = std::move(text); setNeedsDisplay(); }
    void draw(gfx::Canvas& canvas) const override;

private:
    gfx::Rect screen_;
    std::string clock_;
};

}  // namespace ui
