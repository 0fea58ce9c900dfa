#pragma once
#include "gfx/Geometry.h"

namespace ui {

// The on-screen keyboard, simulated: it has no keys of its own (the host types into the first
// responder), but it takes the bottom 216 points of the screen and tells observers when it comes
// and goes, with the frames and timing the real one reports.
class Keyboard {
public:
    static Keyboard& shared();

    static constexpr const char* willShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* willHideNotification = "KeyboardWillHideNotification";
    // userInfo keys: frames are gfx::Rect in screen coordinates, the duration a double in seconds.
    static constexpr const char* frameBeginUserInfoKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char* frameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char* animationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";

    static constexpr double height = 216;
    static constexpr double animationDuration = 0.25;

    bool isVisible() const { return visible_; }
    // Where it is on screen when up, and just below the screen when down.
    gfx::Rect frame() const;
    gfx::Rect shownFrame() const;
    gfx::Rect hiddenFrame() const;

    // Called by the text inputs as they become and resign first responder. Moving the first
    // responder from one input to another keeps the keyboard up without a word.
    void show();
    void hide();
    void beginSwitch() { switching_ = true; }
    void endSwitch() { switching_ = false; }
    bool switching() const { return switching_; }

    void reset() { visible_ = switching_ = false; }

private:
    Keyboard() = default;
    bool visible_ = false;
    bool switching_ = false;
};

}  // namespace ui
