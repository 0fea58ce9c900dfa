#pragma once
#include <string>

#include "app/shell/BaseViewController.h"

namespace orv {

// The video library's screen as the menu opens it. For now a titled screen with the menu button;
// the list, filters and player come with the library itself.
class ChannelListViewController : public BaseViewController {
public:
    std::string className() const override { return "ChannelListViewController"; }
    void viewDidLoad() override;
    int mediaType() const { return mediaType_; }
    void setMediaType(int mediaType) { mediaType_ = mediaType; }

private:
    int mediaType_ = 0;
};

}  // namespace orv
