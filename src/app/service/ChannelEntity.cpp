/*
 * Declares how a channel maps between JSON keys, members and archive names. The class nests in
 * itself: {"content":[{"id":"7"}]} yields an answer whose channelList holds one channel with cid
 * "7".
 */
#include "app/service/ChannelEntity.h"

#include "app/service/RecordListValue.h"

namespace orv {

const RecordClass& ChannelEntity::declaredClass() {
    // The local static runs the declaration once, on first use, which is normally the first
    // construction of a channel.
    static const RecordClass& declared =
        RecordClass::declare<ChannelEntity>("ChannelEntity", [](RecordClass::Builder<ChannelEntity>& c) {
            c.property("channelList", PropertyKind::List, &ChannelEntity::channelListValue,
                       &ChannelEntity::setChannelList)
                .key("content", "channelList");
            c.text("cid", &ChannelEntity::cid_).key("id", "cid");
            c.text("name", &ChannelEntity::name_).key("name");
            c.text("urladdr", &ChannelEntity::urladdr_).key("addr", "urladdr");
            c.text("channelType", &ChannelEntity::channelType_).key("type", "channelType");
        });
    return declared;
}

void ChannelEntity::setChannelList(PropertyValue value) { channelList_ = recordsFromValue<ChannelEntity>(std::move(value)); }

PropertyValue ChannelEntity::channelListValue() const { return recordListValue(channelList_); }

}  // namespace orv
