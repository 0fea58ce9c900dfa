#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/live/PlayerControlViewDelegate.h"
#include "app/service/PlayerReport.h"
#include "ui/View.h"

namespace sys {
class Timer;
struct Notification;
}
namespace ui {
class GestureRecognizer;
class MoviePlayer;
}

namespace orv {

class ChannelEntity;
class PlayerControlView;

// The live picture: the movie player without its own controls, a gesture layer over it (one tap
// shows or hides the control bar, two taps ask for full screen), the progress indicator while the
// stream buffers, and the playback statistics. Main thread.
class PlayerView : public ui::View, public PlayerControlViewDelegate {
public:
    static constexpr double kHeight = 180;
    static constexpr double kControlSeconds = 5.0;
    // Asks the live screen to go full screen or back; the text "1" or "0" under kObjectKey.
    static constexpr const char* kLandOritationNotification = "KLandOritation";
    static constexpr const char* kObjectKey = "object";
    static constexpr const char* kClientSuffix = "&cli=iphone";

    static std::shared_ptr<PlayerView> init();   // (0, 0, W, 180)
    static std::shared_ptr<PlayerView> initWithFrame(gfx::Rect frame);
    // "1" under kObjectKey.
    static bool isFullScreenRequest(const sys::Notification& notification);

    void createPlayer();   // makes what is missing, then addPlayBackNotifications
    void playLive(const std::shared_ptr<ChannelEntity>& channel);
    void PlayPlayer();
    void pausePlayer();
    void stopPlayer();
    void playButtonClick() override;
    void changeOritation() override;
    void sizePlayer(ui::GestureRecognizer& recognizer);
    void HandleTap(ui::GestureRecognizer& recognizer);
    void createViewControlTimer();
    void killViewControlTimer();
    void onControlTimer(sys::Timer& timer);
    void addPlayBackNotifications();
    void playerLoadStateChanged(const sys::Notification& notification);
    void playerPlaybackStateDidChange(const sys::Notification& notification);
    void playerFinishedCallback(const sys::Notification& notification);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void showHud();
    void dismmisHud();
    void landOrientationDidChange(const sys::Notification& notification);
    // The screen's teardown: no timer, no player, no observation is left.
    void destroy();

    bool isbackground() const { return isbackground_; }
    void setIsbackground(bool background) { isbackground_ = background; }
    const std::shared_ptr<ui::MoviePlayer>& moviePlayer() const { return moviePlayer_; }
    const std::shared_ptr<PlayerControlView>& mPlayerControlView() const { return mPlayerControlView_; }
    const std::optional<PlayerReport>& playerReport() const { return playerReport_; }
    // The pieces and flags (tests and the screen's layout).
    const std::shared_ptr<ui::View>& backGroudPlayer() const { return backGroudPlayer_; }
    const std::shared_ptr<ui::View>& gestureView() const { return gestureView_; }
    const std::shared_ptr<sys::Timer>& controlTimer() const { return controlTimer_; }
    bool landOritation() const { return landOritation_; }
    bool isshow() const { return isshow_; }

    explicit PlayerView(gfx::Rect frame) : ui::View(frame) {}

private:
    void enableIdleTimer();
    std::shared_ptr<ui::View> backGroudPlayer_;
    std::shared_ptr<ui::MoviePlayer> moviePlayer_;
    std::shared_ptr<ui::View> gestureView_;
    std::shared_ptr<PlayerControlView> mPlayerControlView_;
    // None between playbacks: every call on it is skipped then, so the end that follows a stop
    // reports nothing.
    std::optional<PlayerReport> playerReport_;
    std::string hashid_;
    std::shared_ptr<sys::Timer> controlTimer_;
    bool landOritation_ = false;
    bool isshow_ = false;
    bool isbackground_ = false;
};

}  // namespace orv
