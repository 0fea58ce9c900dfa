/*
 * Plays a live stream and keeps the control bar, the progress indicator, the screen dimming and
 * the statistics in step with it. playLive sets the address and PlayPlayer starts it; from then on
 * the movie player's notifications drive the button, the indicator and the report. The report is
 * opened by PlayPlayer and dropped by a pause, a stop or a move to the background, and the outcome
 * code is set before it goes. Full screen is a round trip: changeOritation only posts a request,
 * and the frames change when landOrientationDidChange is called.
 */
#include "app/live/PlayerView.h"

#include "app/live/PlayerControlView.h"
#include "app/service/ChannelEntity.h"
#include "app/utility/Utility.h"
#include "sys/NotificationCenter.h"
#include "sys/RunLoop.h"
#include "sys/Timer.h"
#include "ui/Application.h"
#include "ui/MoviePlayer.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace orv {

namespace {
// The playback statistics' outcome codes of the first buffer.
constexpr int kCodePlayable = 0;
constexpr int kCodeStopped = -3;
constexpr int kCodeBackground = -7;

// Both masks are compared with ==, so only these exact pairs of flags count; a single flag or
// another mixture changes nothing.
constexpr unsigned kPlayableStalled = ui::MoviePlayer::LoadStatePlayable | ui::MoviePlayer::LoadStateStalled;
constexpr unsigned kPlayableThrough = ui::MoviePlayer::LoadStatePlayable | ui::MoviePlayer::LoadStatePlaythroughOK;
}  // namespace

std::shared_ptr<PlayerView> PlayerView::init() {
    return initWithFrame({0, 0, ui::Screen::mainScreen().bounds().width(), kHeight});
}

std::shared_ptr<PlayerView> PlayerView::initWithFrame(gfx::Rect frame) {
    auto view = std::make_shared<PlayerView>(frame);
    // Runs after construction, when a shared pointer already owns the view, because the callbacks
    // set up in createPlayer take weak pointers to it.
    view->createPlayer();
    return view;
}

// Any text other than "1" counts as a request for portrait.
bool PlayerView::isFullScreenRequest(const sys::Notification& notification) {
    return notification.info<std::string>(kObjectKey) == "1";
}

// The nesting decides who gets a touch: the gesture layer lies inside the movie's view, and the
// control bar is added beside that view and above it. Taps on the bar therefore go to its buttons
// and not to the gesture layer.
void PlayerView::createPlayer() {
    gfx::Rect area = frame();
    if (!backGroudPlayer_) {
        backGroudPlayer_ = std::make_shared<ui::View>(area);
        addSubview(backGroudPlayer_);
    }
    if (!moviePlayer_) {
        moviePlayer_ = ui::MoviePlayer::create();
        moviePlayer_->setControlStyle(ui::MoviePlayer::ControlStyle::None);
        moviePlayer_->setUseApplicationAudioSession(false);
        moviePlayer_->view()->setFrame(area);
        backGroudPlayer_->insertSubview(moviePlayer_->view(), 0);
    }
    if (!gestureView_) {
        gestureView_ = std::make_shared<ui::View>(area);
        gestureView_->setBackgroundColor(gfx::Color::clear());
        auto twice = std::make_shared<ui::TapGestureRecognizer>([weak = weakSelf<PlayerView>()](auto& recognizer) {
            if (auto self = weak.lock()) self->sizePlayer(recognizer);
        });
        twice->setNumberOfTapsRequired(2);
        gestureView_->addGestureRecognizer(twice);
        auto once = std::make_shared<ui::TapGestureRecognizer>([weak = weakSelf<PlayerView>()](auto& recognizer) {
            if (auto self = weak.lock()) self->HandleTap(recognizer);
        });
        once->setNumberOfTapsRequired(1);
        once->setNumberOfTouchesRequired(1);
        // Lets the touch go on to the view as well, even when the tap is recognized.
        once->setCancelsTouchesInView(false);
        gestureView_->addGestureRecognizer(once);
        moviePlayer_->view()->addSubview(gestureView_);
    }
    if (!mPlayerControlView_) {
        mPlayerControlView_ = PlayerControlView::init();
        mPlayerControlView_->setPlayerControlViewDelegate(weakSelf<PlayerView>());
        backGroudPlayer_->addSubview(mPlayerControlView_);
    }
    addPlayBackNotifications();
}

void PlayerView::playLive(const std::shared_ptr<ChannelEntity>& channel) {
    if (!channel) return;
    if (playerReport_) playerReport_->setIsBufferSuc(false);
    hashid_ = channel->cid().value_or("");
    // Appended as it stands: the channel's address carries its own query already. A channel
    // without an address has nothing to play.
    const auto& address = channel->urladdr();
    // The suffix starts with "&", so an address "a?id=7" becomes "a?id=7&cli=iphone". Without an
    // address the URL is empty, which PlayPlayer treats as a stop.
    moviePlayer_->setContentURL(address ? *address + kClientSuffix : std::string());
    PlayPlayer();
}

void PlayerView::PlayPlayer() {
    // Cleared before any early return, so even a play that fails for lack of a network is tried
    // again when the application next comes to the foreground.
    isbackground_ = false;
    if (!moviePlayer_) return;
    // With no address or no network the player is stopped before the indicator, the dimming lock
    // or a report is started, so none of them is left waiting for a stream that will not come.
    if (moviePlayer_->contentURL().empty() || Utility::getNetWorkStatus() == 0) {
        moviePlayer_->stop();
        return;
    }
    ui::Application::shared().setIdleTimerDisabled(true);   // no dimming while the picture plays
    // An open report is kept, so calling play again during a playback does not restart its
    // statistics. After a pause or stop there is none and a new one begins.
    if (!playerReport_) playerReport_.emplace(hashid_, std::string());
    mPlayerControlView_->setHidden(false);
    moviePlayer_->play();
    createViewControlTimer();
    showHud();
    addPlayBackNotifications();
}

// The counterpart of the lock taken in PlayPlayer. The setting belongs to the whole application,
// so each way of ending a playback has to come through here, or the screen would stay lit.
void PlayerView::enableIdleTimer() { ui::Application::shared().setIdleTimerDisabled(false); }

void PlayerView::pausePlayer() {
    killViewControlTimer();
    enableIdleTimer();
    // The code and the play time have to reach the report before it is reset at the end. The later
    // notifications of this pause then find no report.
    if (playerReport_) playerReport_->setKFirstBufferErrorCode(kCodeStopped);
    if (moviePlayer_) moviePlayer_->pause();
    if (playerReport_) playerReport_->reportStatPlayTime();
    mPlayerControlView_->changeButtonToPlayState(false);
    playerReport_.reset();
}

// Unlike pausePlayer, this leaves the control bar alone; the button changes when the player
// announces its stopped state.
void PlayerView::stopPlayer() {
    if (playerReport_) playerReport_->setKFirstBufferErrorCode(kCodeStopped);
    if (moviePlayer_) moviePlayer_->stop();
    playerReport_.reset();
    enableIdleTimer();
}

// Every state other than playing, whether paused, stopped or still unknown, leads to a new play.
void PlayerView::playButtonClick() {
    if (moviePlayer_ && moviePlayer_->playbackState() == ui::MoviePlayer::PlaybackState::Playing) pausePlayer();
    else PlayPlayer();
}

void PlayerView::changeOritation() {
    // Starts the five seconds afresh, so the bar does not vanish in the middle of the turn.
    createViewControlTimer();
    // The flag flips before the post, so the text names the wanted state: from portrait it sends
    // "1", and the next call sends "0".
    landOritation_ = !landOritation_;
    sys::NotificationCenter::defaultCenter().post(kLandOritationNotification, nullptr,
                                                  {{kObjectKey, std::string(landOritation_ ? "1" : "0")}});
}

void PlayerView::sizePlayer(ui::GestureRecognizer&) { changeOritation(); }

void PlayerView::HandleTap(ui::GestureRecognizer&) {
    // The timer follows the new visibility: a bar just shown hides itself after kControlSeconds,
    // and a hidden bar needs no timer.
    mPlayerControlView_->setHidden(!mPlayerControlView_->hidden());
    if (mPlayerControlView_->hidden()) killViewControlTimer();
    else createViewControlTimer();
}

void PlayerView::createViewControlTimer() {
    // Leaves at most one timer running; otherwise an earlier one would hide the bar too soon.
    killViewControlTimer();
    controlTimer_ = sys::Timer::scheduled(kControlSeconds, false, [weak = weakSelf<PlayerView>()](sys::Timer& timer) {
        if (auto self = weak.lock()) self->onControlTimer(timer);
    });
}

void PlayerView::killViewControlTimer() {
    // Dropping the pointer alone need not stop a scheduled timer, so it is invalidated first.
    if (controlTimer_) controlTimer_->invalidate();
    controlTimer_.reset();
}

void PlayerView::onControlTimer(sys::Timer&) {
    mPlayerControlView_->setHidden(true);
    // The timer fires once and is spent; letting it go leaves controlTimer_ null whenever nothing
    // is scheduled.
    controlTimer_.reset();
}

void PlayerView::addPlayBackNotifications() {
    auto& center = sys::NotificationCenter::defaultCenter();
    // This method runs on creation and again on each play, and without the removal every event
    // would be handled several times. The removal takes in all observations of this view, so one
    // registered elsewhere would be lost at the next play.
    center.removeObserver(this);
    auto weak = weakSelf<PlayerView>();
    auto observe = [&](const char* name, void (PlayerView::*handler)(const sys::Notification&)) {
        center.addObserver(weak, name, nullptr, [weak, handler](const sys::Notification& n) {
            if (auto self = weak.lock()) ((*self).*handler)(n);
        });
    };
    observe(ui::MoviePlayer::kPlaybackStateDidChangeNotification, &PlayerView::playerPlaybackStateDidChange);
    observe(ui::MoviePlayer::kLoadStateDidChangeNotification, &PlayerView::playerLoadStateChanged);
    observe(ui::MoviePlayer::kPlaybackDidFinishNotification, &PlayerView::playerFinishedCallback);
    center.addObserver(weak, ui::Application::willEnterForegroundNotification, nullptr, [weak](const sys::Notification&) {
        if (auto self = weak.lock()) self->applicationWillEnterForeground();
    });
    center.addObserver(weak, ui::Application::didEnterBackgroundNotification, nullptr, [weak](const sys::Notification&) {
        if (auto self = weak.lock()) self->applicationDidEnterBackground();
    });
}

void PlayerView::playerLoadStateChanged(const sys::Notification&) {
    if (!moviePlayer_) return;
    unsigned state = moviePlayer_->loadState();
    if (state == kPlayableStalled) {
        if (playerReport_) {
            // A stall marks the report as buffering and notes when it began.
            playerReport_->setIsBuffering(true);
            playerReport_->setBeginStallDate(sys::RunLoop::main().now());
            playerReport_->setIsBufferSuc(false);
        }
        showHud();
    } else if (state == kPlayableThrough) {
        if (playerReport_) {
            playerReport_->setIsFirstBufferSuc(true);
            playerReport_->setKFirstBufferErrorCode(kCodePlayable);
            playerReport_->setIsBufferSuc(true);
            // The outcome is set before reportStat, while the buffering flag is cleared only after
            // it, so the call still sees a stall that is just ending.
            playerReport_->reportStat();
            playerReport_->setIsBuffering(false);
            playerReport_->setIsSeeking(false);
        }
        dismmisHud();
    }
}

void PlayerView::playerPlaybackStateDidChange(const sys::Notification& notification) {
    // Only movie players post this name, with themselves as the sender.
    auto* player = static_cast<const ui::MoviePlayer*>(notification.sender);
    if (!player) return;
    switch (player->playbackState()) {
    case ui::MoviePlayer::PlaybackState::Paused:
        // While this is set showHud does nothing, so a paused picture gets no spinner. It stays
        // set through a resumed play until dismmisHud clears it.
        isshow_ = true;
        mPlayerControlView_->changeButtonToPlayState(false);
        break;
    case ui::MoviePlayer::PlaybackState::Playing:
        mPlayerControlView_->changeButtonToPlayState(true);
        break;
    case ui::MoviePlayer::PlaybackState::Stopped:
        // A stream error, an end or a stop: the button offers to play again.
        mPlayerControlView_->changeButtonToPlayState(false);
        break;
    default:
        break;
    }
}

void PlayerView::playerFinishedCallback(const sys::Notification&) {
    // The end of a stopped item arrives after the call that stopped it; a play right after the
    // stop has opened a new item by then, whose report must not take that end for its own.
    if (moviePlayer_ && moviePlayer_->playbackState() != ui::MoviePlayer::PlaybackState::Stopped) return;
    dismmisHud();
    enableIdleTimer();
    // A pause, a stop or the background has dropped the report already, so only an end that comes
    // during an open playback is reported here.
    if (!playerReport_) return;
    playerReport_->reportStat();
    playerReport_->reportStatPlayTime();
}

// Leaves isbackground_ untouched, which is why playback starts again on the return to the
// foreground.
void PlayerView::applicationDidEnterBackground() {
    if (playerReport_) playerReport_->setKFirstBufferErrorCode(kCodeBackground);
    if (moviePlayer_) moviePlayer_->stop();
    playerReport_.reset();
    enableIdleTimer();
}

void PlayerView::applicationWillEnterForeground() {
    // Nothing in this class but setIsbackground sets the flag to true, so its owner uses it to
    // hold back the restart; the next PlayPlayer clears it.
    if (!isbackground_) PlayPlayer();
}

void PlayerView::showHud() {
    // One indicator at most: the "last one" that dismmisHud hides must be the only one, or a
    // second play while buffering would leave a spinner over the playing picture.
    if (isshow_ || ui::ProgressHUD::HUDForView(*gestureView_)) return;
    ui::ProgressHUD::showHUDAddedTo(*gestureView_, false);
}

void PlayerView::dismmisHud() {
    ui::ProgressHUD::hideHUDForView(*gestureView_, false);
    // Allows showHud to work again after a pause had blocked it.
    isshow_ = false;
}

void PlayerView::landOrientationDidChange(const sys::Notification& notification) {
    gfx::Rect screen = ui::Screen::mainScreen().bounds();
    // Takes the state from the notification rather than flipping it, so the next tap on the button
    // asks for the right direction even if the turn was started elsewhere.
    landOritation_ = isFullScreenRequest(notification);
    // The bounds are in portrait points, so width and height change places: a 320 by 568 screen
    // gives 568 by 320 in full screen and 320 by 180 otherwise. The origin is 0, 0, so the same
    // rectangle fits all the nested views.
    gfx::Rect area = landOritation_ ? gfx::Rect{0, 0, screen.height(), screen.width()}
                                    : gfx::Rect{0, 0, screen.width(), kHeight};
    if (moviePlayer_) moviePlayer_->view()->setFrame(area);
    gestureView_->setFrame(area);
    backGroudPlayer_->setFrame(area);
    setFrame(area);
    // The bar works out its own frame from the same notification, so both sides agree on the mode.
    mPlayerControlView_->landOrientationDidChange(notification);
}

void PlayerView::destroy() {
    killViewControlTimer();
    moviePlayer_.reset();
    // Without this a return to the foreground would still call PlayPlayer, which after the reset
    // finds no movie player and returns.
    sys::NotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace orv
