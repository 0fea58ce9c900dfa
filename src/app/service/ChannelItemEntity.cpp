/*
 * Declares how a programme maps between JSON keys, members and archive names, using one class for
 * the answer and its items. {"content":[{"id":"3","bTime":"2020-01-01 08:00:00"}]} gives one
 * programme with citemid "3".
 */
#include "app/service/ChannelItemEntity.h"

#include "app/service/RecordListValue.h"

namespace orv {

const RecordClass& ChannelItemEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<ChannelItemEntity>("ChannelItemEntity", [](RecordClass::Builder<ChannelItemEntity>& c) {
            c.property("channelList", PropertyKind::List, &ChannelItemEntity::channelListValue,
                       &ChannelItemEntity::setChannelList)
                .key("content", "channelList");
            c.text("citemid", &ChannelItemEntity::citemid_).key("id", "citemid");
            c.text("name", &ChannelItemEntity::name_).key("name");
            c.text("bTime", &ChannelItemEntity::bTime_).key("bTime");
        });
    return declared;
}

// Replaces the whole list rather than appending, so loading a second answer into the same object
// drops the earlier programmes.
void ChannelItemEntity::setChannelList(PropertyValue value) {
    channelList_ = recordsFromValue<ChannelItemEntity>(std::move(value));
}

PropertyValue ChannelItemEntity::channelListValue() const { return recordListValue(channelList_); }

}  // namespace orv
