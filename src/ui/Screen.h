#pragma once
#include <memory>
#include <optional>

#include "gfx/Geometry.h"

namespace ui {

// The phone's display: its bounds in points, its scale and, when it reports one, its current mode
// in pixels. Layout code tells the tall screen from the short one by the mode alone.
class Screen {
public:
    Screen(gfx::Size size, double scale, std::optional<gfx::Size> currentMode);

    // The screen the "screen" setting names: "3.5" is 320 x 480 points, anything else 320 x 568;
    // scale 2 with a mode of 640 x 960 or 640 x 1136 pixels.
    static Screen& mainScreen();
    // Tests swap in other screens (scale 1, no mode); null goes back to the setting's screen.
    static void setMainScreen(std::shared_ptr<Screen> screen);
    static std::shared_ptr<Screen> fromSetting(const std::string& value);

    gfx::Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    double scale() const { return scale_; }
    const std::optional<gfx::Size>& currentMode() const { return currentMode_; }

private:
    gfx::Size size_;
    double scale_;
    std::optional<gfx::Size> currentMode_;
};

}  // namespace ui
