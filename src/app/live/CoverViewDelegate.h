#pragma once
#include <memory>

namespace orv {

class ChannelItemEntity;

// What the programme cover tells the live channel screen; every call is optional.
class CoverViewDelegate {
public:
    virtual ~CoverViewDelegate() = default;
    // The play button was tapped; item is the last programme answer, or none before any.
    virtual void coverPlayButtonClick(std::shared_ptr<ChannelItemEntity> item) { (void)item; }
    // A programme request that could use the network failed (the menu sends it too).
    virtual void requestFailed() {}
    // A programme answer arrived and the title was set.
    virtual void requestFinish(std::shared_ptr<ChannelItemEntity> item) { (void)item; }
};

}  // namespace orv
