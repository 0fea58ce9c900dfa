#include "ui/MoviePlayer.h"

#include <atomic>
#include <cctype>

#include "sys/NotificationCenter.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/MoviePlayerEngine.h"
#include "ui/MoviePlayerTestSeam.h"
#include "ui/VideoSurfaceView.h"

namespace ui {

namespace {

constexpr const char* kOpenFailed = "the address could not be opened";

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<MoviePlayer> MoviePlayer::create() {
    std::shared_ptr<MoviePlayer> player(new MoviePlayer());
    player->setUp();
    return player;
}

void MoviePlayer::setUp() {
    surface_ = std::make_shared<VideoSurfaceView>(weak_from_this());
    surface_->setScalingMode(scalingMode_);
    surface_->setControlsShown(controlStyle_ == ControlStyle::Fullscreen);
}

MoviePlayer::~MoviePlayer() {
    // The engine's callbacks are detached here and it stops off the main loop; tasks already
    // posted hold only a weak reference and find nothing.
    MoviePlayerEngine::retire(std::move(engine_));
}

bool MoviePlayer::isPlayableAddress(const std::string& url) {
    // Only network streams: a local path or another scheme could make the decoder read files or
    // devices of this machine on a server's say-so.
    return (startsWithNoCase(url, "http://") && url.size() > 7) || (startsWithNoCase(url, "https://") && url.size() > 8);
}

bool MoviePlayer::ensureEngine() {
    if (engine_) return true;
    bool audio = sys::Settings::shared().get("audio") != "none";
    engine_ = MoviePlayerEngine::take(audio, &lastError_);
    if (!engine_) return false;
    // libmpv calls these on its own threads: they only post to the main loop, once per burst.
    auto weak = weak_from_this();
    auto eventsPending = std::make_shared<std::atomic<bool>>(false);
    engine_->setWakeupHandler([weak, eventsPending] {
        if (eventsPending->exchange(true)) return;
        sys::RunLoop::main().post([weak, eventsPending] {
            eventsPending->store(false);
            if (auto self = weak.lock()) self->drainEvents();
        });
    });
    auto framePending = std::make_shared<std::atomic<bool>>(false);
    engine_->setFrameHandler([weak, framePending] {
        if (framePending->exchange(true)) return;
        sys::RunLoop::main().post([weak, framePending] {
            framePending->store(false);
            if (auto self = weak.lock()) self->renderFrame();
        });
    });
    return true;
}

void MoviePlayer::setContentURL(std::string url) {
    if (url == contentURL_) return;
    if (standIn_) return MoviePlayerTestSeam::setContentURL(*this, std::move(url));
    contentURL_ = std::move(url);
    // The decoder is set up as soon as there is something it may play, so play() only opens.
    if (isPlayableAddress(contentURL_)) ensureEngine();
    // The old item is dropped without a finish: the caller moved on to another stream.
    if (itemOpen_) {
        engine_->stop();
        itemOpen_ = false;
        surface_->clearFrame();
        setLoadState(LoadStateUnknown);
        setPlaybackState(PlaybackState::Stopped);
    }
}

void MoviePlayer::play() {
    if (standIn_) return MoviePlayerTestSeam::play(*this);
    if (itemOpen_) {
        if (playbackState_ == PlaybackState::Paused) {
            engine_->setPaused(false);
            setPlaybackState(PlaybackState::Playing);
        }
        return;
    }
    if (!isPlayableAddress(contentURL_)) {
        lastError_ = contentURL_.empty() ? "no address to play" : "only http and https addresses are played";
        finish(FinishReason::PlaybackError);
        return;
    }
    if (!ensureEngine()) {
        finish(FinishReason::PlaybackError);
        return;
    }
    engine_->setPaused(false);
    auto request = engine_->open(contentURL_);
    if (!request) {
        lastError_ = kOpenFailed;
        finish(FinishReason::PlaybackError);
        return;
    }
    lastError_.clear();
    openRequest_ = *request;
    item_ = -1;
    itemOpen_ = true;
    itemAnswered_ = false;
    itemStarted_ = false;
    setLoadState(LoadStateUnknown);
    setPlaybackState(PlaybackState::Playing);
}

void MoviePlayer::pause() {
    if (standIn_) return MoviePlayerTestSeam::pause(*this);
    if (!itemOpen_ || playbackState_ != PlaybackState::Playing) return;
    engine_->setPaused(true);
    setPlaybackState(PlaybackState::Paused);
}

void MoviePlayer::closeItem() {
    engine_->stop();
    itemOpen_ = false;
    surface_->clearFrame();
    setLoadState(LoadStateUnknown);
    setPlaybackState(PlaybackState::Stopped);
}

void MoviePlayer::stop() {
    if (standIn_) return MoviePlayerTestSeam::stop(*this);
    if (!itemOpen_) return;
    closeItem();
    finish(FinishReason::PlaybackEnded);
}

void MoviePlayer::exitFullscreen() {
    if (itemOpen_) closeItem();
    finish(FinishReason::UserExited);
}

double MoviePlayer::currentPlaybackTime() const {
    return itemOpen_ && itemStarted_ ? engine_->status().timePosition : 0;
}

void MoviePlayer::setCurrentPlaybackTime(double seconds) {
    if (itemOpen_) engine_->seek(seconds < 0 ? 0 : seconds);
}

double MoviePlayer::duration() const {
    return itemOpen_ && itemStarted_ ? engine_->status().duration : 0;
}

double MoviePlayer::frameRate() const { return itemOpen_ && itemStarted_ ? engine_->status().fps : 0; }

int64_t MoviePlayer::droppedFrameCount() const {
    return itemOpen_ && itemStarted_ ? engine_->status().droppedFrames : 0;
}

void MoviePlayer::setControlStyle(ControlStyle style) {
    controlStyle_ = style;
    surface_->setControlsShown(style == ControlStyle::Fullscreen);
}

void MoviePlayer::setScalingMode(ScalingMode mode) {
    scalingMode_ = mode;
    surface_->setScalingMode(mode);
}

std::shared_ptr<View> MoviePlayer::view() const { return surface_; }

std::string MoviePlayer::openedAddress() const {
    // The playlist keeps the address after the item ended or failed, so a refused stream can be
    // checked too.
    if (!engine_ || !itemAnswered_) return {};
    return engine_->stringProperty("playlist/0/filename");
}

void MoviePlayer::drainEvents() {
    if (!engine_) return;
    while (auto event = engine_->nextEvent()) {
        using Kind = MoviePlayerEngine::EventKind;
        if (event->kind == Kind::Opened) {
            // Answers to opens this player has since replaced are stale.
            if (!itemOpen_ || event->request != openRequest_) continue;
            if (event->failed) {
                lastError_ = kOpenFailed;
                itemOpen_ = false;
                setPlaybackState(PlaybackState::Stopped);
                finish(FinishReason::PlaybackError);
                continue;
            }
            item_ = event->entry;
            itemAnswered_ = true;
            continue;
        }
        // The answer to the open comes before its item starts; a start seen earlier is an older item's.
        if (event->kind == Kind::StartFile && itemOpen_ && itemAnswered_ && !itemStarted_ &&
            (event->entry == item_ || item_ < 0)) {
            itemStarted_ = true;
            continue;
        }
        // Events of an item this player already left behind are stale.
        if (!itemOpen_ || !itemStarted_) continue;
        switch (event->kind) {
        case Kind::PlaybackRestart:
            setLoadState(LoadStatePlayable | LoadStatePlaythroughOK);
            break;
        case Kind::CacheStall:
            setLoadState(LoadStatePlayable | LoadStateStalled);
            break;
        case Kind::CacheResume:
            if (loadState_ & LoadStateStalled) setLoadState(LoadStatePlayable | LoadStatePlaythroughOK);
            break;
        case Kind::EndFile:
            if (event->entry != item_ && event->entry != -1) break;
            if (event->reason == MoviePlayerEngine::EndReason::Stopped) break;
            itemOpen_ = false;
            if (event->reason == MoviePlayerEngine::EndReason::Error) {
                lastError_ = event->error;
                setLoadState(LoadStateUnknown);
            }
            setPlaybackState(PlaybackState::Stopped);
            finish(event->reason == MoviePlayerEngine::EndReason::Error ? FinishReason::PlaybackError
                                                                        : FinishReason::PlaybackEnded);
            break;
        default:
            break;
        }
    }
}

void MoviePlayer::renderFrame() {
    // The frame's size comes with the events: the newest is read first, without waiting.
    drainEvents();
    if (!engine_ || !itemOpen_) return;
    gfx::Image frame = engine_->renderFrameIfDue();
    if (frame) surface_->setFrameImage(std::move(frame));
}

uint64_t MoviePlayer::decoderWaits() const { return engine_ ? engine_->coreWaits() : 0; }

void MoviePlayer::setLoadState(unsigned state) {
    if (state == loadState_) return;
    loadState_ = state;
    postNotification(kLoadStateDidChangeNotification);
}

void MoviePlayer::setPlaybackState(PlaybackState state) {
    if (state == playbackState_) return;
    playbackState_ = state;
    postNotification(kPlaybackStateDidChangeNotification);
}

void MoviePlayer::finish(FinishReason reason) {
    postNotification(kPlaybackDidFinishNotification, {{kPlaybackDidFinishReasonUserInfoKey, reason}});
}

void MoviePlayer::postNotification(const char* name, sys::UserInfo info) {
    // Observers hear of a change after the call that caused it has returned, and never from a
    // player that is gone.
    sys::RunLoop::main().post([weak = weak_from_this(), name, info = std::move(info)] {
        auto self = weak.lock();
        if (!self) return;
        sys::NotificationCenter::defaultCenter().post(name, self.get(), info);
    });
}

}  // namespace ui
