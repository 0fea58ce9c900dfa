/*
 * Lays out and draws the status bar as a view that takes no touches. layoutForOrientation() fits
 * it to the screen edge the orientation calls for and turns it there, while the screen's own
 * bounds stay unrotated. draw() then paints a clock, a fixed label and a battery in one ink,
 * chosen from the system version and the application's style.
 */
#include "ui/StatusBar.h"

#include <ctime>

#include "gfx/Canvas.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace ui {

StatusBar::StatusBar() { setUserInteractionEnabled(false); }

gfx::Rect StatusBar::currentScreenBounds() { return Screen::mainScreen().bounds(); }

void StatusBar::layoutForOrientation(InterfaceOrientation orientation) {
    screen_ = currentScreenBounds();
    double h = Application::statusBarHeight;
    // In landscape the bar runs along the screen's height, so on a 320 x 568 screen it is 568
    // wide.
    double w = isLandscape(orientation) ? screen_.height() : screen_.width();
    setTransform(gfx::AffineTransform::identity());
    setBounds({0, 0, w, h});
    switch (orientation) {
        // Centres are in unrotated screen coordinates: on 320 x 568 this one is (320 - h / 2,
        // 284), half a bar in from the right edge.
        case InterfaceOrientation::LandscapeRight: setCenter({screen_.width() - h / 2, screen_.height() / 2}); break;
        case InterfaceOrientation::LandscapeLeft: setCenter({h / 2, screen_.height() / 2}); break;
        case InterfaceOrientation::PortraitUpsideDown:
            setCenter({screen_.width() / 2, screen_.height() - h / 2});
            break;
        case InterfaceOrientation::Portrait: setCenter({screen_.width() / 2, h / 2}); break;
    }
    setTransform(gfx::AffineTransform::rotation(rotationAngle(orientation)));
    setNeedsDisplay();
}

void StatusBar::draw(gfx::Canvas& canvas) const {
    gfx::Rect b = bounds();
    // Before 7.0 the bar was an opaque black strip; from 7.0 it lies over the screen's own top.
    std::string version = sys::Settings::shared().systemVersion();
    // atof() reads only the leading number, so "6.1.3" counts as 6.1 and is opaque. An empty
    // version is not.
    bool opaque = !version.empty() && std::atof(version.c_str()) < 7.0;
    if (opaque) canvas.fillRect(b, gfx::Color::black());
    bool light = opaque || Application::shared().statusBarStyle() == Application::StatusBarStyle::LightContent;
    gfx::Color ink = light ? gfx::Color::white() : gfx::Color::black();
    gfx::TextStyle style;
    style.font = gfx::Font::boldSystem(12);
    style.color = ink;
    style.numberOfLines = 1;
    style.lineBreakMode = gfx::LineBreakMode::Clip;
    double top = (b.height() - style.font.lineHeight()) / 2;
    std::string clock = clock_;
    // A clock text that has been set takes the place of the local time.
    if (clock.empty()) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char buf[8];
        std::strftime(buf, sizeof buf, "%H:%M", &local);
        clock = buf;
    }
    style.alignment = gfx::TextAlignment::Center;
    canvas.drawText(clock, {0, top, b.width(), b.height()}, style);
    style.alignment = gfx::TextAlignment::Left;
    style.font = gfx::Font::system(12);
    canvas.drawText("Orvaline", {6, top, b.width() / 2, b.height()}, style);
    // Battery: an outline with a full charge.
    gfx::Rect battery{b.width() - 31, (b.height() - 9) / 2, 22, 9};
    canvas.strokeRect(battery, ink, 1);
    canvas.fillRect(battery.insetBy(2, 2), ink);
    // The battery's tip: 3 points high and 3 down from the top centres it on the height of 9.
    canvas.fillRect({battery.maxX(), battery.y() + 3, 2, 3}, ink);
}

}  // namespace ui
