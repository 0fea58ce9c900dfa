#pragma once
#include <memory>

namespace orv {

class VideoSearchResultItemEntity;

// Told when a video row is tapped.
class VideoSearchResultCellDelegate {
public:
    virtual ~VideoSearchResultCellDelegate() = default;
    virtual void onClickCell(const std::shared_ptr<VideoSearchResultItemEntity>& item) { (void)item; }
};

}  // namespace orv
