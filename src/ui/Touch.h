#pragma once
#include <memory>

#include "gfx/Geometry.h"
#include "ui/Responder.h"

namespace ui {

class View;
class Window;

// One finger on the screen, from touch-down to lift. The view is the one hit at touch-down; it
// keeps receiving the touch wherever the finger goes.
class Touch {
public:
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };

    Phase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    View* view() const { return view_.lock().get(); }
    std::shared_ptr<View> viewPtr() const { return view_.lock(); }
    Window* window() const;

    // The location in the given view's bounds; in window coordinates when view is null.
    gfx::Point locationInView(const View* view) const;
    gfx::Point previousLocationInView(const View* view) const;

    // Set by the event dispatcher.
    void setPhase(Phase phase) { phase_ = phase; }
    void setTapCount(int count) { tapCount_ = count; }
    void setTimestamp(double t) { timestamp_ = t; }
    void setView(const std::shared_ptr<View>& view) { view_ = view; }
    void setRoot(const std::shared_ptr<View>& root) { root_ = root; }
    void setWindowLocation(gfx::Point p);
    gfx::Point windowLocation() const { return location_; }

private:
    Phase phase_ = Phase::Began;
    int tapCount_ = 1;
    double timestamp_ = 0;
    std::weak_ptr<View> view_;
    std::weak_ptr<View> root_;
    gfx::Point location_;
    gfx::Point previous_;
};

class Event {
public:
    explicit Event(Touches touches, double timestamp = 0) : touches_(std::move(touches)), timestamp_(timestamp) {}
    const Touches& allTouches() const { return touches_; }
    double timestamp() const { return timestamp_; }

private:
    Touches touches_;
    double timestamp_;
};

}  // namespace ui
