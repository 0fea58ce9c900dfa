#pragma once
#include <deque>

#include "ui/GestureRecognizer.h"

namespace ui {

// Begins once a finger has moved a few points, then reports every move until it lifts.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    bool isContinuous() const override { return true; }
    // In view's coordinate space (window space for null); translation counts from touch-down.
    gfx::Point translationInView(const View* view) const;
    void setTranslation(gfx::Point translation, const View* view);
    // Points per second over the last tenth of a second.
    gfx::Point velocityInView(const View* view) const;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void reset() override;

    static constexpr double kHysteresis = 10;

private:
    gfx::Point vectorInView(gfx::Point windowVector, const View* view) const;
    struct Sample {
        double time;
        gfx::Point point;
    };
    gfx::Point origin_;   // window space
    std::deque<Sample> samples_;
};

}  // namespace ui
