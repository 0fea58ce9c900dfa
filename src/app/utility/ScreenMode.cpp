/*
 * Recognises one screen mode by exact equality, so 1136 x 640 fails too.
 */
#include "app/utility/ScreenMode.h"

#include "ui/Screen.h"

namespace orv {

bool ScreenMode::isTallScreen() {
    const auto& mode = ui::Screen::mainScreen().currentMode();
    return mode && mode->width == 640 && mode->height == 1136;
}

}  // namespace orv
