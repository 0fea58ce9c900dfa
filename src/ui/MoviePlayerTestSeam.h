#pragma once
#include <memory>
#include <string>

#include "ui/MoviePlayer.h"

namespace ui {

// Lets tests play a movie player without a decoder or a stream. A player turned into a stand-in
// opens nothing: play, pause and stop change its state as the decoder's answers would, and the
// test says the rest (buffering, stalls, the end, an error), with the same notifications, posted
// on the main loop the same way. Main thread.
class MoviePlayerTestSeam {
public:
    // Must come before the player's first http address (before it has a decoder).
    static void makeStandIn(MoviePlayer& player);
    static bool isStandIn(const MoviePlayer& player) { return player.standIn_; }

    static void setLoadState(MoviePlayer& player, unsigned state) { player.setLoadState(state); }
    static void setPlaybackState(MoviePlayer& player, MoviePlayer::PlaybackState state) {
        player.setPlaybackState(state);
    }
    // The stream ended by itself, or failed (the decoder's order: load state, stopped, finish).
    static void end(MoviePlayer& player, MoviePlayer::FinishReason reason);

private:
    friend class MoviePlayer;
    static void setContentURL(MoviePlayer& player, std::string url);
    static void play(MoviePlayer& player);
    static void pause(MoviePlayer& player);
    static void stop(MoviePlayer& player);
};

}  // namespace ui
