#pragma once

namespace orv {

// What the live channel screen asks of the channel menu, the drawer's left controller: the screen
// finds it there by dynamic_cast, so it never needs the menu's headers.
class ChannelMenu {
public:
    virtual ~ChannelMenu() = default;

    // Loads the channel list again; source type 2 is from the network (the retry cover's button).
    virtual void requestChannelInfoWithSourceType(int sourceType) = 0;
};

}  // namespace orv
