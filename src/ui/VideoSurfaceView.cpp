/*
 * Holds the latest video frame and works out where to draw it from the bounds and the scaling mode
 * at each draw, so a resize needs no stored geometry. The controls are a subview made when first
 * shown and kept at the size of the bounds.
 */
#include "ui/VideoSurfaceView.h"

#include <algorithm>

#include "gfx/Canvas.h"
#include "ui/MoviePlayerControlsView.h"

namespace ui {

VideoSurfaceView::VideoSurfaceView(std::weak_ptr<MoviePlayer> player) : player_(std::move(player)) {
    setBackgroundColor(gfx::Color::black());
    setClipsToBounds(true);
}

void VideoSurfaceView::setFrameImage(gfx::Image frame) {
    frame_ = std::move(frame);
    ++frameCount_;
    setNeedsDisplay();
}

void VideoSurfaceView::clearFrame() {
    if (!frame_) return;
    frame_ = {};
    setNeedsDisplay();
}

void VideoSurfaceView::setScalingMode(MoviePlayer::ScalingMode mode) {
    if (mode == scalingMode_) return;
    scalingMode_ = mode;
    setNeedsDisplay();
}

void VideoSurfaceView::setControlsShown(bool shown) {
    if (shown && !controls_) {
        controls_ = std::make_shared<MoviePlayerControlsView>(player_);
        controls_->setFrame(bounds());
        addSubview(controls_);
        controls_->startRefreshing();
    }
    // Hiding keeps the controls for the next time; hiding before they were ever shown creates
    // nothing.
    if (controls_) controls_->setHidden(!shown);
}

void VideoSurfaceView::layoutSubviews() {
    if (controls_) controls_->setFrame(bounds());
}

gfx::Rect VideoSurfaceView::frameRect() const {
    if (!frame_) return {};
    gfx::Rect box = bounds();
    gfx::Size size = frame_.size();
    // Guards the divisions below against an image without area.
    if (size.width <= 0 || size.height <= 0) return {};
    // A 640x480 frame in 320x480 bounds gives 0.5 and 1. AspectFit takes 0.5, so 320x240 at y 120;
    // AspectFill takes 1, so 640x480 at x -160.
    double sx = box.size.width / size.width;
    double sy = box.size.height / size.height;
    double scale = 1;
    switch (scalingMode_) {
    case MoviePlayer::ScalingMode::Fill:
        return box;
    case MoviePlayer::ScalingMode::AspectFit:
        scale = std::min(sx, sy);
        break;
    case MoviePlayer::ScalingMode::AspectFill:
        scale = std::max(sx, sy);
        break;
    case MoviePlayer::ScalingMode::None:
        scale = 1;
        break;
    }
    double w = size.width * scale, h = size.height * scale;
    return {box.origin.x + (box.size.width - w) / 2, box.origin.y + (box.size.height - h) / 2, w, h};
}

void VideoSurfaceView::draw(gfx::Canvas& canvas) const {
    if (!frame_) return;
    canvas.save();
    // AspectFill and None can place the frame beyond the bounds, and the clip cuts off the excess.
    canvas.clipToRect(bounds());
    canvas.drawImage(frame_, frameRect());
    canvas.restore();
}

}  // namespace ui
