#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"

namespace orv {

// A channel of the channel list, and the channel-list answer itself (its channelList).
// channelType "radio" is a radio channel, "video" the menu entry of the video library; any
// other value, or none, a television channel.
class ChannelEntity : public EntityBase {
public:
    ChannelEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // None (empty) for a missing or empty list.
    const std::vector<std::shared_ptr<ChannelEntity>>& channelList() const { return channelList_; }
    // JSON objects become channels; a list of channels is kept; anything else is none.
    void setChannelList(PropertyValue value);

    const std::optional<std::string>& cid() const { return cid_; }
    void setCid(std::optional<std::string> v) { cid_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& urladdr() const { return urladdr_; }
    void setUrladdr(std::optional<std::string> v) { urladdr_ = std::move(v); }
    const std::optional<std::string>& channelType() const { return channelType_; }
    void setChannelType(std::optional<std::string> v) { channelType_ = std::move(v); }

private:
    PropertyValue channelListValue() const;

    std::vector<std::shared_ptr<ChannelEntity>> channelList_;
    std::optional<std::string> cid_;
    std::optional<std::string> name_;
    std::optional<std::string> urladdr_;
    std::optional<std::string> channelType_;
};

}  // namespace orv
