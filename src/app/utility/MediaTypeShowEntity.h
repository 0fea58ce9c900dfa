#pragma once
#include <memory>
#include <string>

namespace orv {

// One media type of the video library: the key the list host understands, its title, its
// icon image name (empty: no icon) and the index by which screens look it up.
class MediaTypeShowEntity {
public:
    static std::shared_ptr<MediaTypeShowEntity> initWithType(std::string type, std::string title, std::string icon,
                                                             int typeID);

    const std::string& mediaType() const { return mediaType_; }
    const std::string& mediaTitle() const { return mediaTitle_; }
    const std::string& mediaIcon() const { return mediaIcon_; }
    int typeID() const { return typeID_; }

private:
    std::string mediaType_;
    std::string mediaTitle_;
    std::string mediaIcon_;
    int typeID_ = 0;
};

}  // namespace orv
