#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"

namespace orv {

// A programme of one channel, and the programme answer itself (its channelList, in the
// server's order). bTime stays the text "yyyy-MM-dd HH:mm:ss" in local time; readers parse it.
class ChannelItemEntity : public EntityBase {
public:
    ChannelItemEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // None (empty) for a missing or empty list.
    const std::vector<std::shared_ptr<ChannelItemEntity>>& channelList() const { return channelList_; }
    // JSON objects become programmes; a list of programmes is kept; anything else is none.
    void setChannelList(PropertyValue value);

    const std::optional<std::string>& citemid() const { return citemid_; }
    void setCitemid(std::optional<std::string> v) { citemid_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& bTime() const { return bTime_; }
    void setBTime(std::optional<std::string> v) { bTime_ = std::move(v); }

private:
    PropertyValue channelListValue() const;

    std::vector<std::shared_ptr<ChannelItemEntity>> channelList_;
    std::optional<std::string> citemid_;
    std::optional<std::string> name_;
    std::optional<std::string> bTime_;
};

}  // namespace orv
