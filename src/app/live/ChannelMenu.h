#pragma once

namespace orv {

// The channel menu as the live screen's retry reaches it.
class ChannelMenu {
public:
    virtual ~ChannelMenu() = default;
    virtual void requestChannelInfoWithSourceType(int sourceType) = 0;
};

}  // namespace orv
