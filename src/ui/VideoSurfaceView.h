#pragma once
#include <cstdint>
#include <memory>

#include "gfx/Image.h"
#include "ui/MoviePlayer.h"
#include "ui/View.h"

namespace ui {

class MoviePlayerControlsView;

// The movie player's view: the newest decoded frame, placed by the scaling mode, drawn like any
// other content, so it shows in screenshots and turns with the view's transform. With the
// full-screen style the standard controls lie over it.
class VideoSurfaceView : public View {
public:
    explicit VideoSurfaceView(std::weak_ptr<MoviePlayer> player);

    const gfx::Image& frameImage() const { return frame_; }
    void setFrameImage(gfx::Image frame);
    void clearFrame();
    // Frames received since the view was made; benchmarks wait for the first.
    uint64_t frameCount() const { return frameCount_; }

    MoviePlayer::ScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(MoviePlayer::ScalingMode mode);
    void setControlsShown(bool shown);
    MoviePlayerControlsView* controls() const { return controls_.get(); }

    // Where the frame goes in the bounds for the current mode; empty without a frame.
    gfx::Rect frameRect() const;

    void draw(gfx::Canvas& canvas) const override;
    void layoutSubviews() override;

private:
    std::weak_ptr<MoviePlayer> player_;
    gfx::Image frame_;
    uint64_t frameCount_ = 0;
    MoviePlayer::ScalingMode scalingMode_ = MoviePlayer::ScalingMode::AspectFit;
    std::shared_ptr<MoviePlayerControlsView> controls_;
};

}  // namespace ui
