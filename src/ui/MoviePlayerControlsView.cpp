/*
 * Draws the bars of the full-screen player and turns the end of a touch into a call on the player.
 * Drawing and hit testing take the regions of the buttons and the seek bar from the same rectangle
 * methods, so a change there moves both together. Playback state is not stored here: a draw or a
 * touch locks the weak player reference and asks it afresh, while a repeating timer requests
 * redraws so that the times move on. The barsHidden_ flag decides whether the bars are drawn,
 * pressed and refreshed.
 */
#include "ui/MoviePlayerControlsView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/Canvas.h"
#include "gfx/Path.h"
#include "sys/Timer.h"
#include "ui/MoviePlayer.h"
#include "ui/Touch.h"

namespace ui {

namespace {

constexpr double kTimeWidth = 52;
constexpr double kButtonWidth = 60;

}  // namespace

MoviePlayerControlsView::MoviePlayerControlsView(std::weak_ptr<MoviePlayer> player) : player_(std::move(player)) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

MoviePlayerControlsView::~MoviePlayerControlsView() {
    if (refresh_) refresh_->invalidate();
}

void MoviePlayerControlsView::startRefreshing() {
    // Later calls keep the first timer, so the destructor has a single one to invalidate.
    if (refresh_) return;
    // The view owns the timer, so a strong capture would tie the two into a cycle and the
    // destructor that stops the timer would not run.
    auto weak = weakSelf<MoviePlayerControlsView>();
    refresh_ = sys::Timer::scheduled(0.5, true, [weak](sys::Timer& timer) {
        auto self = weak.lock();
        if (!self) {
            timer.invalidate();
            return;
        }
        if (!self->hidden() && !self->barsHidden_) self->setNeedsDisplay();
    });
}

gfx::Rect MoviePlayerControlsView::doneRect() const {
    return {8, 6, kButtonWidth, kBarHeight - 12};
}

gfx::Rect MoviePlayerControlsView::playPauseRect() const {
    gfx::Rect b = bounds();
    return {0, b.size.height - kBarHeight, kBarHeight, kBarHeight};
}

// Takes what the play button and the two time labels leave over, with 8 points spare at the right.
// In a 480-point view it starts at 44 + 52 = 96 and is 480 - 96 - 52 - 8 = 324 wide; at 156 points
// or less the width is 0.
gfx::Rect MoviePlayerControlsView::seekBarRect() const {
    gfx::Rect b = bounds();
    double x = kBarHeight + kTimeWidth;
    double w = std::max(0.0, b.size.width - x - kTimeWidth - 8);
    return {x, b.size.height - kBarHeight, w, kBarHeight};
}

// Negative, infinite and NaN input counts as 0, and fractions are cut off, not rounded: 59.9 gives
// "0:59" and 3725.9 gives "1:02:05".
std::string MoviePlayerControlsView::formatTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    long total = static_cast<long>(seconds);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

void MoviePlayerControlsView::touchesEnded(const Touches& touches, const Event& event) {
    (void)event;
    if (touches.empty()) return;
    gfx::Point p = touches.front()->locationInView(this);
    auto player = player_.lock();
    if (!player) return;
    // Hidden bars take no presses: a tap where a button would be only brings the bars back.
    if (!barsHidden_) {
        if (doneRect().contains(p)) {
            player->exitFullscreen();
            return;
        }
        if (playPauseRect().contains(p)) {
            if (player->playbackState() == MoviePlayer::PlaybackState::Playing)
                player->pause();
            else
                player->play();
            setNeedsDisplay();
            return;
        }
        gfx::Rect seek = seekBarRect();
        // With no width there is nothing to divide by, and with duration 0 there is nowhere to
        // seek; such a tap falls through and hides the bars. Otherwise the position scales
        // linearly: with the bar at 96 and 324 wide, a tap at x 258 is half way, or 60 seconds
        // into 120.
        if (seek.contains(p) && seek.size.width > 0 && player->duration() > 0) {
            player->setCurrentPlaybackTime((p.x - seek.origin.x) / seek.size.width * player->duration());
            setNeedsDisplay();
            return;
        }
    }
    barsHidden_ = !barsHidden_;
    setNeedsDisplay();
}

void MoviePlayerControlsView::draw(gfx::Canvas& canvas) const {
    if (barsHidden_) return;
    // The player may already be gone; the bars are then drawn with the play triangle and zero
    // times.
    auto player = player_.lock();
    gfx::Rect b = bounds();
    const gfx::Color bar = gfx::Color::black().withAlpha(0.6);
    const gfx::Color white = gfx::Color::white();
    gfx::TextStyle text;
    text.font = gfx::Font::system(13);
    text.color = white;
    text.alignment = gfx::TextAlignment::Center;
    text.numberOfLines = 1;

    // Top bar with Done.
    canvas.fillRect({0, 0, b.size.width, kBarHeight}, bar);
    gfx::Rect done = doneRect();
    canvas.fillRoundedRect(done, 5, gfx::Color::white(0.3, 0.8));
    double lineHeight = text.font.lineHeight();
    canvas.drawText(kDoneTitle, {done.origin.x, done.origin.y + (done.size.height - lineHeight) / 2, done.size.width,
                                 lineHeight}, text);

    // Bottom bar: play/pause, times and the seek bar.
    double y = b.size.height - kBarHeight;
    canvas.fillRect({0, y, b.size.width, kBarHeight}, bar);
    gfx::Rect button = playPauseRect();
    double cx = button.origin.x + button.size.width / 2, cy = button.origin.y + button.size.height / 2;
    bool playing = player && player->playbackState() == MoviePlayer::PlaybackState::Playing;
    if (playing) {
        canvas.fillRect({cx - 7, cy - 9, 5, 18}, white);
        canvas.fillRect({cx + 2, cy - 9, 5, 18}, white);
    } else {
        gfx::Path triangle;
        triangle.moveTo({cx - 6, cy - 9});
        triangle.lineTo({cx + 9, cy});
        triangle.lineTo({cx - 6, cy + 9});
        triangle.close();
        canvas.fillPath(triangle, white);
    }

    double elapsed = player ? player->currentPlaybackTime() : 0;
    double duration = player ? player->duration() : 0;
    gfx::Rect seek = seekBarRect();
    double textY = y + (kBarHeight - lineHeight) / 2;
    canvas.drawText(formatTime(elapsed), {kBarHeight, textY, kTimeWidth, lineHeight}, text);
    // The floor of 0 covers an unknown duration, which shows as "-0:00"; at 45 of 120 seconds the
    // label reads "-1:15".
    canvas.drawText("-" + formatTime(std::max(0.0, duration - elapsed)),
                    {seek.origin.x + seek.size.width, textY, kTimeWidth, lineHeight}, text);
    double trackY = cy - 2;
    canvas.fillRoundedRect({seek.origin.x, trackY, seek.size.width, 4}, 2, gfx::Color::white(0.5));
    // Clamping keeps the knob on the track when the elapsed time runs past the duration; without a
    // duration it rests at the left end.
    double fraction = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 0;
    double knobX = seek.origin.x + seek.size.width * fraction;
    canvas.fillRoundedRect({seek.origin.x, trackY, knobX - seek.origin.x, 4}, 2, white);
    canvas.fillEllipse({knobX - 7, cy - 7, 14, 14}, white);
}

}  // namespace ui
