/*
 * Plays one address full screen and closes itself when the player reports the end. Loading the
 * view registers for that report, and playerFinishedCallback stops the player, unregisters and
 * dismisses the screen.
 */
#include "app/library/VideoPlayerViewController.h"

#include "sys/NotificationCenter.h"

namespace orv {

void VideoPlayerViewController::viewDidLoad() {
    ui::MoviePlayerViewController::viewDidLoad();
    addPlayBackNotifications();
}

void VideoPlayerViewController::addPlayBackNotifications() {
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf<VideoPlayerViewController>();
    // Naming this screen's player as the sender keeps the end of another player's playback from
    // closing it.
    sys::NotificationCenter::defaultCenter().addObserver(
        weak, ui::MoviePlayer::kPlaybackDidFinishNotification, moviePlayer().get(),
        [weak](const sys::Notification& notification) {
            if (auto self = weak.lock()) self->playerFinishedCallback(notification);
        });
}

void VideoPlayerViewController::playVideo(const std::string& url) {
    // Asking for the view loads it if needed, so viewDidLoad has registered the observer before
    // playback starts.
    view();
    moviePlayer()->setContentURL(url);
    moviePlayer()->play();
}

void VideoPlayerViewController::playerFinishedCallback(const sys::Notification& notification) {
    (void)notification;
    // Keep this screen alive through its own dismissal, which releases it.
    auto keep = weakSelf<VideoPlayerViewController>().lock();
    moviePlayer()->stop();
    sys::NotificationCenter::defaultCenter().removeObserver(this);
    dismissMoviePlayerViewControllerAnimated();
}

}  // namespace orv
