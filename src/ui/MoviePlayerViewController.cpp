/*
 * Sets up a full-screen movie player, makes the player's own view the screen's view, and hides the
 * status bar between appearing and disappearing.
 */
#include "ui/MoviePlayerViewController.h"

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace ui {

MoviePlayerViewController::MoviePlayerViewController() : moviePlayer_(MoviePlayer::create()) {
    moviePlayer_->setControlStyle(MoviePlayer::ControlStyle::Fullscreen);
    moviePlayer_->setScalingMode(MoviePlayer::ScalingMode::AspectFit);
}

// Delegates first, so the player exists with its style and scaling set before it gets the address.
MoviePlayerViewController::MoviePlayerViewController(const std::string& contentURL) : MoviePlayerViewController() {
    moviePlayer_->setContentURL(contentURL);
}

void MoviePlayerViewController::loadView() {
    auto view = moviePlayer_->view();
    // Landscape: the long side of the screen across.
    gfx::Rect screen = Screen::mainScreen().bounds();
    // Width and height are swapped: screen bounds of 320 by 480 give a frame 480 wide and 320
    // high.
    view->setFrame({0, 0, screen.size.height, screen.size.width});
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(view);
}

void MoviePlayerViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    auto& app = Application::shared();
    // Read before hiding, or it would be true every time and the bar would stay hidden after this
    // screen goes.
    statusBarWasHidden_ = app.statusBarHidden();
    app.setStatusBarHidden(true, false);
}

void MoviePlayerViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    Application::shared().setStatusBarHidden(statusBarWasHidden_, false);
}

void MoviePlayerViewController::dismissMoviePlayerViewControllerAnimated() { dismissViewControllerAnimated(true); }

}  // namespace ui
