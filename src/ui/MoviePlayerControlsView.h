#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace sys {
class Timer;
}

namespace ui {

class MoviePlayer;

// The standard controls of the full-screen player: a top bar with Done, a bottom bar with
// play/pause, the elapsed time, a seek bar and the remaining time. A tap elsewhere hides or shows
// the bars.
class MoviePlayerControlsView : public View {
public:
    static constexpr double kBarHeight = 44;
    static constexpr const char* kDoneTitle = "完成";

    explicit MoviePlayerControlsView(std::weak_ptr<MoviePlayer> player);
    ~MoviePlayerControlsView() override;

    bool barsHidden() const { return barsHidden_; }
    // Redraws the times twice a second while the controls exist.
    void startRefreshing();

    // Regions of the controls in this view's bounds.
    gfx::Rect doneRect() const;
    gfx::Rect playPauseRect() const;
    gfx::Rect seekBarRect() const;

    // "m:ss", or "h:mm:ss" from an hour on.
    static std::string formatTime(double seconds);

    void touchesEnded(const Touches& touches, const Event& event) override;
    void draw(gfx::Canvas& canvas) const override;

private:
    std::weak_ptr<MoviePlayer> player_;
    bool barsHidden_ = false;
    std::shared_ptr<sys::Timer> refresh_;
};

}  // namespace ui
