#pragma once
#include <memory>

namespace orv {

class ChannelEntity;
class FaceToolBar;

// What the channel menu asks of the live channel screen it shows in the drawer's centre. The menu
// knows the screen only through this, so the live screen never needs the menu's headers.
class LiveChannelScreen {
public:
    virtual ~LiveChannelScreen() = default;

    // The channel shown. Setting it does not rebuild the screen's layout.
    virtual void setMChannelEntity(std::shared_ptr<ChannelEntity> channel) = 0;
    virtual std::shared_ptr<ChannelEntity> mChannelEntity() const = 0;
    // The network load of the channel set; runs at most once per screen.
    virtual void ReloadData() = 0;
    // The channel list failed: the retry cover goes up while no channel is set.
    virtual void requestFailed() = 0;
    // The comment input bar (the menu has it check the sign-in after a sign-out); none before the
    // screen's view has loaded.
    virtual std::shared_ptr<FaceToolBar> mFaceToolBar() const = 0;
};

}  // namespace orv
