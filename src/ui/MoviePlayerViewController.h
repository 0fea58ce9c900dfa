#pragma once
#include <memory>
#include <string>

#include "ui/MoviePlayer.h"
#include "ui/ViewController.h"

namespace ui {

// The full-screen player screen: its own movie player with the standard controls over the whole
// screen, in landscape only. Subclasses decide what happens when playback finishes (the Done
// control finishes it with UserExited).
class MoviePlayerViewController : public ViewController {
public:
    MoviePlayerViewController();
    explicit MoviePlayerViewController(const std::string& contentURL);

    std::string className() const override { return "MoviePlayerViewController"; }
    const std::shared_ptr<MoviePlayer>& moviePlayer() const { return moviePlayer_; }

    void loadView() override;
    // The status bar is hidden while the player shows: its texts would lie over the Done control.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return InterfaceOrientationMaskLandscape; }
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const override {
        return isLandscape(orientation);
    }
    InterfaceOrientation preferredInterfaceOrientationForPresentation() const override {
        return InterfaceOrientation::LandscapeRight;
    }

    // Closes this screen when it was presented modally, animated.
    void dismissMoviePlayerViewControllerAnimated();

private:
    std::shared_ptr<MoviePlayer> moviePlayer_;
    bool statusBarWasHidden_ = false;
};

}  // namespace ui
