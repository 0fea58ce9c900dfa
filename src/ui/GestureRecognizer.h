#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/Touch.h"

namespace ui {

class View;

// Watches the touches that reach its view (and the view's subviews) before the views do. When it
// recognises its gesture, the views' touches are cancelled: a recogniser wins over a view that
// scrolls or tracks by touches, for as long as it is attached.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer() = default;

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    State state() const { return state_; }
    View* view() const { return view_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Where the gesture's touches are (their centroid), in view's bounds; window space for null.
    gfx::Point locationInView(const View* view) const;
    // A discrete recogniser ends in one step (tap); a continuous one begins, changes and ends (pan).
    virtual bool isContinuous() const { return false; }
    // Taps needed; recognisers that need more are asked first, so a double tap beats a single.
    virtual int requiredTapCount() const { return 0; }

    // Fed by the event dispatcher.
    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);
    virtual void reset();
    bool isActive() const { return state_ == State::Began || state_ == State::Changed; }
    bool isFinished() const { return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed; }

    void setView(View* view) { view_ = view; }   // by View::addGestureRecognizer

protected:
    void setState(State state);   // runs the actions on Began, Changed, Ended and Cancelled
    Touches touches_;

private:
    std::vector<Action> actions_;
    View* view_ = nullptr;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

}  // namespace ui
