#pragma once

namespace orv {

// The two phone screens the layouts tell apart, by the main screen's current mode alone.
class ScreenMode {
public:
    // The mode is exactly 640 x 1136 pixels; a screen without a mode is not tall.
    static bool isTallScreen();
};

}  // namespace orv
