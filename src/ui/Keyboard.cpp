/*
 * Tracks whether the simulated keyboard is up and posts a notification when that changes, with the
 * start frame, end frame and duration. Frames are computed from the main screen at each call, so
 * they follow its current bounds.
 */
#include "ui/Keyboard.h"

#include "sys/NotificationCenter.h"
#include "ui/Screen.h"

namespace ui {

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

gfx::Rect Keyboard::shownFrame() const {
    gfx::Rect screen = Screen::mainScreen().bounds();
    // On a screen 480 points high the top edge is at 480 - 216 = 264.
    return {0, screen.height() - height, screen.width(), height};
}

gfx::Rect Keyboard::hiddenFrame() const {
    gfx::Rect screen = Screen::mainScreen().bounds();
    return {0, screen.height(), screen.width(), height};
}

gfx::Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::show() {
    if (visible_) return;
    // Set before posting, so observers asking for frame() get the new position and a repeated
    // show() returns early.
    visible_ = true;
    sys::NotificationCenter::defaultCenter().post(willShowNotification, nullptr,
                                                  {{frameBeginUserInfoKey, hiddenFrame()},
                                                   {frameEndUserInfoKey, shownFrame()},
                                                   {animationDurationUserInfoKey, animationDuration}});
}

void Keyboard::hide() {
    // During a switch the hide is dropped, so the next input's show() finds the keyboard visible
    // and posts nothing either.
    if (!visible_ || switching_) return;
    visible_ = false;
    sys::NotificationCenter::defaultCenter().post(willHideNotification, nullptr,
                                                  {{frameBeginUserInfoKey, shownFrame()},
                                                   {frameEndUserInfoKey, hiddenFrame()},
                                                   {animationDurationUserInfoKey, animationDuration}});
}

}  // namespace ui
