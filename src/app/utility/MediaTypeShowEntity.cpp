/*
 * Builds a media type record by filling the private fields of a default-made object, since the
 * class offers getters but no setters for them.
 */
#include "app/utility/MediaTypeShowEntity.h"

namespace orv {

std::shared_ptr<MediaTypeShowEntity> MediaTypeShowEntity::initWithType(std::string type, std::string title,
                                                                       std::string icon, int typeID) {
    auto entry = std::make_shared<MediaTypeShowEntity>();
    entry->mediaType_ = std::move(type);
    entry->mediaTitle_ = std::move(title);
    entry->mediaIcon_ = std::move(icon);
    entry->typeID_ = typeID;
    return entry;
}

}  // namespace orv
