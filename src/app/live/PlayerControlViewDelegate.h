#pragma once

namespace orv {

// What the player's control bar asks of the player; every call is optional.
class PlayerControlViewDelegate {
public:
    virtual ~PlayerControlViewDelegate() = default;
    virtual void playButtonClick() {}   // the play/pause button
    virtual void changeOritation() {}   // the full-screen button
};

}  // namespace orv
