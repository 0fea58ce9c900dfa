/*
 * Builds the control bar from images and keeps its look and frame in step with the player. Taps
 * travel outwards through the weak delegate, and the bar does not change its own buttons on a tap:
 * the player calls back with the new state, or a rotation notification brings it. The pieces are
 * made once, by init or by a later layout pass, and afterwards only their images, text and frames
 * change.
 */
#include "app/live/PlayerControlView.h"

#include "app/live/PlayerView.h"
#include "sys/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace orv {

namespace {

// A missing image counts as 0 by 0, so its button gets an empty frame instead of causing a null
// access.
gfx::Size sizeOf(const char* name) {
    auto image = ui::Image::named(name);
    return image ? image->size() : gfx::Size{};
}

std::shared_ptr<ui::Button> barButton(gfx::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setExclusiveTouch(true);
    button->setShowsTouchWhenHighlighted(true);
    return button;
}

}  // namespace

std::shared_ptr<PlayerControlView> PlayerControlView::init() {
    double width = ui::Screen::mainScreen().bounds().width();
    double height = sizeOf("player_control_bg").height;
    // The bar hangs from the bottom edge of the picture: with a background 40 points high its top
    // is at 180 - 40 = 140.
    auto bar = std::make_shared<PlayerControlView>(gfx::Rect{0, PlayerView::kHeight - height, width, height});
    auto background = ui::Image::named("player_control_bg");
    bar->backGroundView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, width, height});
    bar->backGroundView_->setImage(background ? background->stretchableImageWithLeftCapWidth(0, 1) : nullptr);
    // The buttons are children of this image view, so it has to accept touches for them to be
    // reached.
    bar->backGroundView_->setUserInteractionEnabled(true);
    bar->addSubview(bar->backGroundView_);
    // Must come after the background is in place, since createControlButtons returns at once
    // without it.
    bar->createControlButtons();
    return bar;
}

// A layout pass only fills in missing pieces. Existing ones keep their frames, so it does not undo
// what landOrientationDidChange has set.
void PlayerControlView::layoutSubviews() { createControlButtons(); }

void PlayerControlView::setImages(ui::Button& button, const char* normal, const char* highlighted) {
    button.setImage(ui::Image::named(normal), ui::StateNormal);
    button.setImage(ui::Image::named(highlighted), ui::StateHighlighted);
}

// Each piece is made only when its pointer is null, so repeated calls add no duplicates. The order
// matters: the title is measured from the frames of both buttons and therefore comes last.
void PlayerControlView::createControlButtons() {
    if (!backGroundView_) return;
    double width = bounds().width();
    double height = bounds().height();
    if (!playButton_) {
        gfx::Size size = sizeOf("player_play");
        playButton_ = barButton({0, 0, size.width, size.height});
        setImages(*playButton_, "player_play", "player_play_select");
        // The bar owns the button and the button owns this callback; a strong pointer here would
        // close the circle and keep the bar alive for good.
        playButton_->addTarget(
            [weak = weakSelf<PlayerControlView>()](ui::Control& sender) {
                if (auto self = weak.lock()) self->playButtonClick(sender);
            },
            ui::TouchUpInside);
        backGroundView_->addSubview(playButton_);
    }
    if (!scaleButton_) {
        gfx::Size size = sizeOf("player_zoom");
        scaleButton_ = barButton({width - size.width, 0, size.width, size.height});
        setImages(*scaleButton_, "player_zoom", "player_zoom_select");
        scaleButton_->addTarget(
            [weak = weakSelf<PlayerControlView>()](ui::Control& sender) {
                if (auto self = weak.lock()) self->changeScale(sender);
            },
            ui::TouchUpInside);
        backGroundView_->addSubview(scaleButton_);
    }
    if (!titleLable_) {
        // The title fills the space between the buttons: on a bar 320 wide with buttons of 40 each
        // it starts at 40 and is 320 - 40 - 40 = 240 wide.
        double left = playButton_->frame().width();
        titleLable_ = std::make_shared<ui::Label>(
            gfx::Rect{left, 0, width - scaleButton_->frame().width() - left, height});
        titleLable_->setBackgroundColor(gfx::Color::clear());
        titleLable_->setTextAlignment(gfx::TextAlignment::Center);
        titleLable_->setNumberOfLines(1);
        titleLable_->setFont(gfx::Font::system(13));
        titleLable_->setTextColor(gfx::Color::white());
        backGroundView_->addSubview(titleLable_);
    }
}

// Without a living delegate the tap does nothing. The image stays as it is until the player
// reports its state through changeButtonToPlayState.
void PlayerControlView::playButtonClick(ui::Control&) {
    if (auto delegate = delegate_.lock()) delegate->playButtonClick();
}

void PlayerControlView::changeScale(ui::Control&) {
    if (auto delegate = delegate_.lock()) delegate->changeOritation();
}

// Uses the button without a null check, so the pieces must have been made before.
void PlayerControlView::changeButtonToPlayState(bool playing) {
    if (playing) setImages(*playButton_, "player_pause", "player_pause_select");
    else setImages(*playButton_, "player_play", "player_play_select");
}

void PlayerControlView::changeScallBtnToFillMode(bool fill) {
    if (fill) setImages(*scaleButton_, "player_lessen", "player_lessen_select");
    else setImages(*scaleButton_, "player_zoom", "player_zoom_select");
}

void PlayerControlView::setTitel(const std::string& title) { titleLable_->setText(title); }

// The screen bounds stay portrait, so in full screen the bar's length is the screen's height and
// its bottom edge lies at the screen's width. On a 320 by 568 screen with a background 40 high,
// full screen gives length 568 and top 320 - 40 = 280; the way back gives length 320 and top 180 -
// 40 = 140.
void PlayerControlView::landOrientationDidChange(const sys::Notification& notification) {
    gfx::Rect screen = ui::Screen::mainScreen().bounds();   // portrait points
    bool full = PlayerView::isFullScreenRequest(notification);
    double length = full ? screen.height() : screen.width();
    changeScallBtnToFillMode(full);
    gfx::Rect title = titleLable_->frame();
    titleLable_->setFrame({title.x(), title.y(), length - scaleButton_->frame().width() - playButton_->frame().width(),
                           title.height()});
    gfx::Rect scale = scaleButton_->frame();
    scaleButton_->setFrame({length - scale.width(), scale.y(), scale.width(), scale.height()});
    gfx::Rect background = backGroundView_->frame();
    backGroundView_->setFrame({background.x(), background.y(), length, background.height()});
    gfx::Rect bar = frame();
    double top = (full ? screen.width() : PlayerView::kHeight) - background.height();
    setFrame({bar.x(), top, length, bar.height()});
}

}  // namespace orv
