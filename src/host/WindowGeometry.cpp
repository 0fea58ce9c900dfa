/*
 * Ties the desktop window to the phone's portrait screen by interface orientation: it sizes the
 * window, turns a window point back to the screen and gives the picture's angle. The three results
 * must agree, or a click lands elsewhere than on what is drawn under it.
 */
#include "host/WindowGeometry.h"

namespace host {

gfx::Size WindowGeometry::windowSize(gfx::Size screen, ui::InterfaceOrientation orientation) {
    if (ui::isLandscape(orientation)) return {screen.height, screen.width};
    return screen;
}

gfx::Point WindowGeometry::toScreen(gfx::Point p, gfx::Size window, gfx::Size screen,
                                    ui::InterfaceOrientation orientation) {
    gfx::Size shown = windowSize(screen, orientation);
    // A window without area would divide by zero below, so the point comes back unscaled.
    if (window.width <= 0 || window.height <= 0) return p;
    double x = p.x * shown.width / window.width, y = p.y * shown.height / window.height;
    // On a 320 x 568 screen, the window's (0, 0) becomes (320, 0) for LandscapeRight and (0, 568)
    // for LandscapeLeft.
    switch (orientation) {
        // The interface's top-left corner lies at the screen's top-right corner.
        case ui::InterfaceOrientation::LandscapeRight: return {screen.width - y, x};
        case ui::InterfaceOrientation::LandscapeLeft: return {y, screen.height - x};
        case ui::InterfaceOrientation::PortraitUpsideDown: return {screen.width - x, screen.height - y};
        case ui::InterfaceOrientation::Portrait: break;
    }
    return {x, y};
}

double WindowGeometry::pictureAngle(ui::InterfaceOrientation orientation) {
    switch (orientation) {
        case ui::InterfaceOrientation::LandscapeRight: return -90;
        case ui::InterfaceOrientation::LandscapeLeft: return 90;
        case ui::InterfaceOrientation::PortraitUpsideDown: return 180;
        case ui::InterfaceOrientation::Portrait: break;
    }
    return 0;
}

}  // namespace host
