#pragma once
#include <map>
#include <memory>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/Touch.h"

namespace ui {

class View;
class GestureRecognizer;

// Turns raw finger (or mouse) input in a window's space into touches: hit test at touch-down,
// exclusive touch, tap counts, and gesture recognisers that see each touch before its view and
// cancel the view's touches when they recognise.
class EventDispatcher {
public:
    explicit EventDispatcher(std::weak_ptr<View> root) : root_(std::move(root)) {}

    // timestamp < 0 means the main loop's clock now.
    void touchDown(int id, gfx::Point point, double timestamp = -1);
    void touchMoved(int id, gfx::Point point, double timestamp = -1);
    void touchUp(int id, gfx::Point point, double timestamp = -1);
    void touchCancelled(int id, double timestamp = -1);
    void cancelAll();
    bool tracking() const { return !active_.empty(); }

    static constexpr double kMultiTapInterval = 0.35;   // seconds between taps of one series
    static constexpr double kMultiTapDistance = 22;     // points between them

private:
    struct Tracked {
        std::shared_ptr<Touch> touch;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool toView = true;
        bool exclusive = false;
    };
    void deliver(Tracked& tracked, Touch::Phase phase, double timestamp);
    void arbitrate(Tracked& tracked, const Event& event);
    void finishSequence();

    std::weak_ptr<View> root_;
    std::map<int, Tracked> active_;
    std::vector<std::weak_ptr<GestureRecognizer>> involved_;
    double lastUpTime_ = -1e9;
    gfx::Point lastUpPoint_;
    std::weak_ptr<View> lastUpView_;
    int lastTapCount_ = 0;
};

}  // namespace ui
