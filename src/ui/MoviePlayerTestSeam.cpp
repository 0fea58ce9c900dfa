/*
 * Plays a movie player through its states without a decoder, by writing its fields and calling its
 * own setters and finish(). The itemOpen_ flag decides what a call does: play() sets it, while
 * stop(), end() and a new address clear it, so a second stop() or end() changes nothing.
 */
#include "ui/MoviePlayerTestSeam.h"

namespace ui {

void MoviePlayerTestSeam::makeStandIn(MoviePlayer& player) { player.standIn_ = true; }

// A new address closes the open item without calling finish() and does not start playing; that
// takes another play().
void MoviePlayerTestSeam::setContentURL(MoviePlayer& player, std::string url) {
    player.contentURL_ = std::move(url);
    if (player.itemOpen_) {
        player.itemOpen_ = false;
        player.setLoadState(MoviePlayer::LoadStateUnknown);
        player.setPlaybackState(MoviePlayer::PlaybackState::Stopped);
    }
}

void MoviePlayerTestSeam::play(MoviePlayer& player) {
    if (player.itemOpen_) {
        if (player.playbackState_ == MoviePlayer::PlaybackState::Paused)
            player.setPlaybackState(MoviePlayer::PlaybackState::Playing);
        return;
    }
    // A refused address leaves itemOpen_ false, so the next play() tests the address again.
    if (!MoviePlayer::isPlayableAddress(player.contentURL_)) {
        player.finish(MoviePlayer::FinishReason::PlaybackError);
        return;
    }
    player.itemOpen_ = true;
    player.setLoadState(MoviePlayer::LoadStateUnknown);
    player.setPlaybackState(MoviePlayer::PlaybackState::Playing);
}

void MoviePlayerTestSeam::pause(MoviePlayer& player) {
    if (!player.itemOpen_ || player.playbackState_ != MoviePlayer::PlaybackState::Playing) return;
    player.setPlaybackState(MoviePlayer::PlaybackState::Paused);
}

void MoviePlayerTestSeam::stop(MoviePlayer& player) {
    if (!player.itemOpen_) return;
    player.itemOpen_ = false;
    player.setLoadState(MoviePlayer::LoadStateUnknown);
    player.setPlaybackState(MoviePlayer::PlaybackState::Stopped);
    player.finish(MoviePlayer::FinishReason::PlaybackEnded);
}

void MoviePlayerTestSeam::end(MoviePlayer& player, MoviePlayer::FinishReason reason) {
    if (!player.itemOpen_) return;
    player.itemOpen_ = false;
    // Only an error resets the load state here; after PlaybackEnded it keeps its last value,
    // whereas stop() resets it every time.
    if (reason == MoviePlayer::FinishReason::PlaybackError) player.setLoadState(MoviePlayer::LoadStateUnknown);
    player.setPlaybackState(MoviePlayer::PlaybackState::Stopped);
    player.finish(reason);
}

}  // namespace ui
