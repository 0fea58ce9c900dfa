#pragma once
#include <functional>
#include <memory>

#include "ui/View.h"

namespace ui {

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// Runs changes at once on the model; every animatable value they touch (centre, bounds, frame,
// transform, alpha, background colour) is drawn moving from where it is drawn now to its new value
// over duration seconds of the main loop's clock. completion(finished) runs on the loop when the
// last of them arrives; finished is false when a later animation of the same value took over.
void animate(double duration, AnimationCurve curve, std::function<void()> changes,
             std::function<void(bool finished)> completion = {});
void animate(double duration, std::function<void()> changes, std::function<void(bool finished)> completion = {});

class AnimationGroup;

// One value of one view in flight. The view owns it; its group tells the completion.
class Animation {
public:
    Animation(View& view, View::Property property, const ViewLayer& from, double start, double duration,
              AnimationCurve curve, std::shared_ptr<AnimationGroup> group);

    View::Property property() const { return property_; }
    // Writes this animation's value at time now into layer (whose field holds the model value).
    void apply(ViewLayer& layer, double now) const;
    AnimationGroup& group() const { return *group_; }
    View& view() const { return *view_; }
    void detachFromView();

    // Called by View before a model value changes.
    static void willChange(View& view, View::Property property);
    static bool anyRunning();
    // Progress 0..1 after the curve, for time fraction t.
    static double ease(AnimationCurve curve, double t);

private:
    View* view_;
    View::Property property_;
    ViewLayer from_;
    double start_, duration_;
    AnimationCurve curve_;
    std::shared_ptr<AnimationGroup> group_;
};

}  // namespace ui
