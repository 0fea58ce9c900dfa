#pragma once
#include <memory>
#include <string>

#include "app/live/PlayerControlViewDelegate.h"
#include "ui/View.h"

namespace sys {
struct Notification;
}
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}

namespace orv {

// The bar at the bottom of the live picture: play/pause, the programme title and the
// full-screen button, over a stretched background. Main thread.
class PlayerControlView : public ui::View {
public:
    // Across the bottom of the 180-point portrait picture, as high as "player_control_bg".
    static std::shared_ptr<PlayerControlView> init();

    void layoutSubviews() override;
    void createControlButtons();   // makes the pieces that are missing
    void playButtonClick(ui::Control& sender);
    void changeScale(ui::Control& sender);
    // YES: the pause images (it plays); NO: the play images.
    void changeButtonToPlayState(bool playing);
    // YES: the leave-full-screen images; NO: the full-screen images.
    void changeScallBtnToFillMode(bool fill);
    void setTitel(const std::string& title);
    // "1" in the notification's "object": across the bottom of the landscape screen.
    void landOrientationDidChange(const sys::Notification& notification);

    std::weak_ptr<PlayerControlViewDelegate> playerControlViewDelegate() const { return delegate_; }
    void setPlayerControlViewDelegate(std::weak_ptr<PlayerControlViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& backGroundView() const { return backGroundView_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Button>& scaleButton() const { return scaleButton_; }
    const std::shared_ptr<ui::Label>& titleLable() const { return titleLable_; }

    explicit PlayerControlView(gfx::Rect frame) : ui::View(frame) {}

private:
    static void setImages(ui::Button& button, const char* normal, const char* highlighted);
    std::shared_ptr<ui::ImageView> backGroundView_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Button> scaleButton_;
    std::shared_ptr<ui::Label> titleLable_;
    std::weak_ptr<PlayerControlViewDelegate> delegate_;
};

}  // namespace orv
