#pragma once
#include <memory>

namespace orv {

class ChannelEntity;
class FaceToolBar;

// What the channel menu may tell the live channel screen on top of the centre stack.
class LiveChannelScreen {
public:
    virtual ~LiveChannelScreen() = default;
    virtual void setMChannelEntity(std::shared_ptr<ChannelEntity> channel) = 0;
    virtual const std::shared_ptr<ChannelEntity>& mChannelEntity() const = 0;
    virtual void ReloadData() = 0;
    virtual void requestFailed() = 0;
    virtual std::shared_ptr<FaceToolBar> mFaceToolBar() const = 0;
};

}  // namespace orv
