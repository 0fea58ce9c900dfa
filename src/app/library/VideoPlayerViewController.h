#pragma once
#include <string>

#include "ui/MoviePlayerViewController.h"

namespace sys {
struct Notification;
}

namespace orv {

// The library's full-screen player: plays one address in landscape and closes itself when
// playback finishes, whether the video ended, failed or the user pressed Done.
class VideoPlayerViewController : public ui::MoviePlayerViewController {
public:
    std::string className() const override { return "VideoPlayerViewController"; }
    void viewDidLoad() override;
    void addPlayBackNotifications();
    // Loads the view first, so the finish is heard even while the player is not on screen yet.
    void playVideo(const std::string& url);
    void playerFinishedCallback(const sys::Notification& notification);
};

}  // namespace orv
