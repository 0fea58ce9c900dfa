#pragma once
#include "ui/GestureRecognizer.h"

namespace ui {

// Recognises when a finger lifts without having wandered; with numberOfTapsRequired 2 it takes the
// second tap of a quick series. A single-tap recogniser beside it does not wait for the double.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int taps) { taps_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return fingers_; }
    void setNumberOfTouchesRequired(int touches) { fingers_ = touches < 1 ? 1 : touches; }
    int requiredTapCount() const override { return taps_; }

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;

    static constexpr double kAllowableMovement = 10;

private:
    int taps_ = 1;
    int fingers_ = 1;
    gfx::Point start_;
};

}  // namespace ui
