#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "sys/NotificationCenter.h"

namespace ui {

class MoviePlayerEngine;
class VideoSurfaceView;
class View;

// Plays one stream address into its view. State changes are told through notifications whose
// sender is the player; they are posted on the main loop after the call that caused them, never
// from inside it. Only http and https addresses are opened. Main thread only.
//
// Every getter reads what the decoder last reported (its events and observed properties, cached
// by the engine) and every command is queued: nothing here waits for the decoder, which would
// stall the frame being drawn. Callers (the live player, the library's player, the controls)
// keep it that way: read state through these getters, never from the decoder itself.
class MoviePlayer : public std::enable_shared_from_this<MoviePlayer> {
public:
    static constexpr const char* kLoadStateDidChangeNotification = "MPMoviePlayerLoadStateDidChangeNotification";
    static constexpr const char* kPlaybackStateDidChangeNotification =
        "MPMoviePlayerPlaybackStateDidChangeNotification";
    static constexpr const char* kPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
    // userInfo key of the finish notification; the value is a FinishReason.
    static constexpr const char* kPlaybackDidFinishReasonUserInfoKey =
        "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

    enum LoadState : unsigned {
        LoadStateUnknown = 0,
        LoadStatePlayable = 1,
        LoadStatePlaythroughOK = 2,
        LoadStateStalled = 4,
    };
    enum class PlaybackState { Stopped = 0, Playing = 1, Paused = 2, Interrupted = 3 };
    enum class FinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };
    enum class ControlStyle { None = 0, Embedded = 1, Fullscreen = 2, Default = 3 };
    enum class ScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

    static std::shared_ptr<MoviePlayer> create();
    ~MoviePlayer();   // stops playback; nothing is posted afterwards

    const std::string& contentURL() const { return contentURL_; }
    // A new address stops what plays; it is opened by the next play(). The decoder is made here
    // for the first http or https address.
    void setContentURL(std::string url);

    void play();
    void pause();
    void stop();
    // The Done control of the full-screen controls: stops and finishes with UserExited.
    void exitFullscreen();

    unsigned loadState() const { return loadState_; }
    PlaybackState playbackState() const { return playbackState_; }
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);
    double duration() const;   // 0 while unknown or for a live stream
    // The stream's own frame rate and the frames the decoder dropped; 0 while unknown.
    double frameRate() const;
    int64_t droppedFrameCount() const;

    ControlStyle controlStyle() const { return controlStyle_; }
    void setControlStyle(ControlStyle style);
    ScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(ScalingMode mode);
    // Kept for callers that choose between the application's sound handling and the player's own;
    // the player always uses its own output here.
    bool useApplicationAudioSession() const { return useApplicationAudioSession_; }
    void setUseApplicationAudioSession(bool use) { useApplicationAudioSession_ = use; }

    // The view the frames are drawn into (with the controls of the full-screen style).
    std::shared_ptr<View> view() const;
    VideoSurfaceView& surface() const { return *surface_; }

    // The address as the decoder received it; empty until the decoder has answered the open. It
    // asks the decoder and waits for it: for checks, not while frames are drawn.
    std::string openedAddress() const;
    // Calls that waited for the decoder since it was made (only openedAddress() may).
    uint64_t decoderWaits() const;
    // The last error text of the decoder (empty when none).
    const std::string& lastError() const { return lastError_; }

    static bool isPlayableAddress(const std::string& url);

private:
    MoviePlayer() = default;
    void setUp();
    bool ensureEngine();
    void drainEvents();
    void renderFrame();
    void setLoadState(unsigned state);
    void setPlaybackState(PlaybackState state);
    void finish(FinishReason reason);
    void postNotification(const char* name, sys::UserInfo info = {});
    void closeItem();

    std::string contentURL_;
    unsigned loadState_ = LoadStateUnknown;
    PlaybackState playbackState_ = PlaybackState::Stopped;
    ControlStyle controlStyle_ = ControlStyle::Default;
    ScalingMode scalingMode_ = ScalingMode::AspectFit;
    bool useApplicationAudioSession_ = true;
    std::string lastError_;

    std::unique_ptr<MoviePlayerEngine> engine_;
    std::shared_ptr<VideoSurfaceView> surface_;
    uint64_t openRequest_ = 0;  // the engine's number of the open this player asked for last
    int64_t item_ = -1;         // the decoder's id of that item, once the decoder answered
    bool itemOpen_ = false;     // an item is open and has not finished
    bool itemAnswered_ = false; // the decoder answered the open
    bool itemStarted_ = false;  // its start has been seen (earlier items' events are stale)
};

}  // namespace ui
