#pragma once
#include <functional>
#include <vector>

#include "ui/View.h"

namespace ui {

enum ControlEvent : unsigned {
    TouchDown = 1 << 0,
    TouchDownRepeat = 1 << 1,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
};

enum ControlState : unsigned { StateNormal = 0, StateHighlighted = 1 << 0, StateDisabled = 1 << 1, StateSelected = 1 << 2 };

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that tracks a touch and sends actions: highlighted while the finger is down on it (or
// near it), touch-up-inside when it lifts there.
class Control : public View {
public:
    using Action = std::function<void(Control&)>;

    using View::View;

    // Actions run in the order they were added. Hold the target weakly inside the action.
    void addTarget(Action action, unsigned events);
    void removeAllTargets() { targets_.clear(); }
    void sendActionsForControlEvents(unsigned events);

    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool selected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool highlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool tracking() const { return tracking_; }
    bool touchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    bool allowsAncestorGesture(const GestureRecognizer& recognizer) const override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

    // How far outside its bounds a dragged finger still counts as inside.
    static constexpr double kTrackingSlop = 70;

private:
    bool inTrackingArea(gfx::Point p) const;
    struct Target {
        Action action;
        unsigned events;
    };
    std::vector<Target> targets_;
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    bool tracking_ = false, touchInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace ui
