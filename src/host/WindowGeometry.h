#pragma once
#include "gfx/Geometry.h"
#include "ui/DeviceOrientation.h"

namespace host {

// How the desktop window shows the phone's portrait screen: upright for the user, so a landscape
// interface makes the window landscape and turns the picture back.
class WindowGeometry {
public:
    // The window's size in points for the screen and the interface orientation.
    static gfx::Size windowSize(gfx::Size screen, ui::InterfaceOrientation orientation);
    // A point of the window (windowSize points, or scaled to window) on the portrait screen.
    static gfx::Point toScreen(gfx::Point inWindow, gfx::Size window, gfx::Size screen,
                               ui::InterfaceOrientation orientation);
    // Degrees (clockwise) by which the portrait picture is turned in the window.
    static double pictureAngle(ui::InterfaceOrientation orientation);
};

}  // namespace host
