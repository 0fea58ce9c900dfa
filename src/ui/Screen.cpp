/*
 * Makes a screen from a setting's value and keeps the main one in a shared slot, which is filled
 * on first use and again after null was set.
 */
#include "ui/Screen.h"

#include "sys/Settings.h"

namespace ui {

namespace {
std::shared_ptr<Screen>& mainSlot() {
    static std::shared_ptr<Screen> screen;
    return screen;
}
}  // namespace

Screen::Screen(gfx::Size size, double scale, std::optional<gfx::Size> currentMode)
    : size_(size), scale_(scale), currentMode_(currentMode) {}

std::shared_ptr<Screen> Screen::fromSetting(const std::string& value) {
    double height = value == "3.5" ? 480 : 568;
    return std::make_shared<Screen>(gfx::Size{320, height}, 2.0, gfx::Size{640, height * 2});
}

Screen& Screen::mainScreen() {
    auto& slot = mainSlot();
    if (!slot) slot = fromSetting(sys::Settings::shared().screen());
    return *slot;
}

// The slot may hold the last reference, so a Screen& from an earlier mainScreen() must not be kept
// across this.
void Screen::setMainScreen(std::shared_ptr<Screen> screen) { mainSlot() = std::move(screen); }

}  // namespace ui
