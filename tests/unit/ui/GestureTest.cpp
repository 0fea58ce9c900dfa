/*
 * Feeds hand-timed touches into an EventDispatcher and checks who receives them: the hit view, its
 * superviews, gesture recognisers or a control. Touch times are plain arguments, so no clock or
 * run loop is involved. Tracker views log the touch calls they get, and recogniser and control
 * callbacks append to local lists or counters, so a test reads the outcome as an ordered record.
 * Points are given in root coordinates, while subview frames and some results are relative to a
 * view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/EventDispatcher.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/View.h"

namespace {

using gfx::Point;
using gfx::Rect;

// A view that tracks touches itself, as a scrolling view does.
class Tracker : public ui::View {
public:
    using View::View;
    // Calls in order of arrival, so a test can tell a touch that ended from one that was taken
    // away.
    std::vector<std::string> log;
    void touchesBegan(const ui::Touches&, const ui::Event&) override { log.push_back("began"); }
    void touchesMoved(const ui::Touches&, const ui::Event&) override { log.push_back("moved"); }
    void touchesEnded(const ui::Touches&, const ui::Event&) override { log.push_back("ended"); }
    void touchesCancelled(const ui::Touches&, const ui::Event&) override { log.push_back("cancelled"); }
};

class GestureTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so root and area already exist when they
    // are joined and handed to the dispatcher.
    GestureTest() {
        root->addSubview(area);
        dispatcher = std::make_unique<ui::EventDispatcher>(root);
    }
    // One finger goes down and up at the same point, 0.05 s apart. The caller picks t, and the gap
    // between two calls decides whether they can form a double tap.
    void tap(Point p, double t) {
        dispatcher->touchDown(1, p, t);
        dispatcher->touchUp(1, p, t + 0.05);
    }
    // Moves in equal steps 0.01 s apart, then lifts at the target. From x = 100 to 180 with 4
    // steps the moves are at 120, 140, 160 and 180. The last move already reaches the target, so
    // the lift adds no distance.
    void drag(Point from, Point to, double t, int steps = 4) {
        dispatcher->touchDown(1, from, t);
        for (int i = 1; i <= steps; ++i) {
            double f = double(i) / steps;
            dispatcher->touchMoved(1, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, t + 0.01 * i);
        }
        dispatcher->touchUp(1, to, t + 0.01 * steps + 0.01);
    }
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    // Its top is at y = 100, so root point {10, 150} is {10, 50} in here.
    std::shared_ptr<Tracker> area = std::make_shared<Tracker>(Rect{0, 100, 320, 200});
    // Declared last, so it is destroyed before the views it works on.
    std::unique_ptr<ui::EventDispatcher> dispatcher;
};

TEST_F(GestureTest, TouchesWithoutRecognisersReachTheHitViewAndGoUpTheChain) {
    tap({10, 150}, 1);
    EXPECT_EQ(area->log, (std::vector<std::string>{"began", "ended"}));

    // A plain view passes its touches to its superview.
    auto plain = std::make_shared<ui::View>(Rect{0, 0, 50, 50});
    // It covers y 100 to 150 in the root, so the tap at {10, 110} hits it and not the area itself.
    area->addSubview(plain);
    area->log.clear();
    tap({10, 110}, 2);
    EXPECT_EQ(area->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureTest, SingleTapDoesNotWaitForTheDoubleAndTheDoubleTakesTheSecondTap) {
    std::vector<std::string> fired;
    auto single = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { fired.push_back("single"); });
    auto twice = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { fired.push_back("double"); });
    twice->setNumberOfTapsRequired(2);
    area->addGestureRecognizer(single);
    area->addGestureRecognizer(twice);

    tap({100, 150}, 1.0);
    // Fired at the first lift, although a recogniser for two taps sits on the same view.
    EXPECT_EQ(fired, (std::vector<std::string>{"single"}));
    // 0.2 s later and a few points away still counts as the second tap; the single recogniser must
    // not fire again.
    tap({104, 152}, 1.2);
    EXPECT_EQ(fired, (std::vector<std::string>{"single", "double"}));
    tap({100, 150}, 3.0);   // too late for a series: a new single tap
    EXPECT_EQ(fired, (std::vector<std::string>{"single", "double", "single"}));
    tap({200, 150}, 3.1);   // too far away: a new single tap
    EXPECT_EQ(fired, (std::vector<std::string>{"single", "double", "single", "single"}));
}

TEST_F(GestureTest, PanWinsOverATrackingViewAndOverTapWhileAttached) {
    std::vector<ui::GestureRecognizer::State> states;
    std::vector<double> translations;
    int taps = 0;
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    // The target captures a raw pointer: a shared one, stored inside the recogniser it points to,
    // would keep it alive for good.
    auto* panPtr = pan.get();
    pan->addTarget([&](ui::GestureRecognizer& r) {
        states.push_back(r.state());
        translations.push_back(panPtr->translationInView(area.get()).x);
    });
    root->addGestureRecognizer(pan);
    area->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; }));

    drag({100, 150}, {180, 150}, 1.0);
    using S = ui::GestureRecognizer::State;
    // Four moves and a lift: the first move begins the pan, the other three change it.
    EXPECT_EQ(states, (std::vector<S>{S::Began, S::Changed, S::Changed, S::Changed, S::Ended}));
    // The first move is at 120, and the translation counts from the touch-down at 100, so no
    // distance is lost to recognition.
    EXPECT_DOUBLE_EQ(translations.front(), 20);
    EXPECT_DOUBLE_EQ(translations.back(), 80);
    EXPECT_EQ(taps, 0);
    // The view saw the start of the drag, then lost it to the pan.
    EXPECT_EQ(area->log, (std::vector<std::string>{"began", "cancelled"}));

    // A small wobble is still a tap; recognised at the lift, the tap takes the touch from the view.
    area->log.clear();
    states.clear();
    // Moves to 102 and 104 stay too short for the pan, so it reports no state at all.
    drag({100, 150}, {104, 150}, 5.0, 2);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(area->log, (std::vector<std::string>{"began", "moved", "moved", "cancelled"}));

    // Detached, the pan no longer takes the drag from the view.
    root->removeGestureRecognizer(pan.get());
    // The tap is the area's one recogniser. With this off, recognising a tap would not cancel the
    // view's touches.
    area->gestureRecognizers().front()->setCancelsTouchesInView(false);
    area->log.clear();
    drag({100, 150}, {180, 150}, 9.0, 2);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(area->log, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
}

TEST_F(GestureTest, PanReportsVelocityAndLocationInItsView) {
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    Point velocity, location;
    auto* p = pan.get();
    pan->addTarget([&](ui::GestureRecognizer& r) {
        // Both values are read during the Ended callback, so they must be valid at that moment.
        if (r.state() == ui::GestureRecognizer::State::Ended) {
            velocity = p->velocityInView(area.get());
            location = p->locationInView(area.get());
        }
    });
    area->addGestureRecognizer(pan);
    dispatcher->touchDown(1, {10, 150}, 1.00);
    dispatcher->touchMoved(1, {30, 150}, 1.02);
    dispatcher->touchMoved(1, {50, 150}, 1.04);
    dispatcher->touchUp(1, {70, 150}, 1.06);
    EXPECT_NEAR(velocity.x, 1000, 1e-6);   // 20 points every 20 ms
    EXPECT_NEAR(velocity.y, 0, 1e-6);
    // The lift at root y = 150 is 50 below the area's top.
    EXPECT_EQ(location, (Point{70, 50}));
}

TEST_F(GestureTest, ButtonKeepsItsTapUnderAnAncestorTapRecogniser) {
    int ancestorTaps = 0, clicks = 0, downs = 0;
    area->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++ancestorTaps; }));
    // The frame is relative to the area: in root coordinates it spans x 10 to 70 and y 110 to 150.
    auto button = std::make_shared<ui::Button>(Rect{10, 10, 60, 40});
    button->addTarget([&](ui::Control&) { ++clicks; }, ui::TouchUpInside);
    button->addTarget([&](ui::Control&) { ++downs; }, ui::TouchDown);
    area->addSubview(button);
    tap({20, 120}, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    // The touch lies inside the area too, yet the recogniser there must leave it to the button.
    EXPECT_EQ(ancestorTaps, 0);
    tap({200, 150}, 3);   // beside the button the ancestor's tap works
    EXPECT_EQ(ancestorTaps, 1);
}

TEST_F(GestureTest, ExclusiveTouchViewBlocksOtherFingers) {
    auto other = std::make_shared<Tracker>(Rect{0, 300, 320, 100});
    root->addSubview(other);
    area->setExclusiveTouch(true);
    dispatcher->touchDown(1, {10, 150}, 1);
    // Finger 2 lands on the other view while finger 1 is held, so its down and its later lift are
    // both dropped.
    dispatcher->touchDown(2, {10, 350}, 1.01);
    dispatcher->touchUp(2, {10, 350}, 1.02);
    dispatcher->touchUp(1, {10, 150}, 1.03);
    EXPECT_TRUE(other->log.empty());
    EXPECT_EQ(area->log, (std::vector<std::string>{"began", "ended"}));

    // And it takes no finger while another view has one.
    area->log.clear();
    // The same fingers in reverse order: now the exclusive view is the one that gets nothing, and
    // the touch already held goes on undisturbed.
    dispatcher->touchDown(2, {10, 350}, 2);
    dispatcher->touchDown(1, {10, 150}, 2.01);
    dispatcher->touchUp(1, {10, 150}, 2.02);
    dispatcher->touchUp(2, {10, 350}, 2.03);
    EXPECT_TRUE(area->log.empty());
    EXPECT_EQ(other->log, (std::vector<std::string>{"began", "ended"}));
}

// The root is a Tracker, so touches that the button passes up the chain show in its log.
TEST(ControlTracking, UpInsideOutsideAndCancel) {
    auto root = std::make_shared<Tracker>(Rect{0, 0, 320, 480});
    auto button = std::make_shared<ui::Button>(Rect{100, 100, 60, 40});
    root->addSubview(button);
    std::vector<std::string> events;
    button->addTarget([&](ui::Control&) { events.push_back("inside"); }, ui::TouchUpInside);
    button->addTarget([&](ui::Control&) { events.push_back("outside"); }, ui::TouchUpOutside);
    // Reads the highlight inside the action, which shows that it is set before TouchDown is sent.
    button->addTarget([&](ui::Control& c) { events.push_back(c.highlighted() ? "down lit" : "down"); }, ui::TouchDown);
    ui::EventDispatcher d(root);

    d.touchDown(1, {110, 110}, 1);
    // The button's right edge is at x = 160, so this is 40 points outside, and the lift there
    // still counts as inside.
    d.touchMoved(1, {200, 130}, 1.1);   // within the slop around the button
    EXPECT_TRUE(button->highlighted());
    d.touchUp(1, {200, 130}, 1.2);
    EXPECT_FALSE(button->highlighted());
    d.touchDown(1, {110, 110}, 2);
    // 140 points right of the button and 260 below it: the highlight goes out and the lift counts
    // as outside.
    d.touchMoved(1, {300, 400}, 2.1);
    EXPECT_FALSE(button->highlighted());
    d.touchUp(1, {300, 400}, 2.2);
    d.touchDown(1, {110, 110}, 3);
    // A cancelled press sends neither of the two up events, so the third "down lit" is the last
    // entry.
    d.cancelAll();
    EXPECT_EQ(events, (std::vector<std::string>{"down lit", "inside", "down lit", "outside", "down lit"}));

    // A disabled button sends nothing and hands its touches up the chain, not to what lies beneath.
    EXPECT_TRUE(root->log.empty());
    button->setEnabled(false);
    events.clear();
    d.touchDown(1, {110, 110}, 4);
    d.touchUp(1, {110, 110}, 4.1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(root->log, (std::vector<std::string>{"began", "ended"}));
}

TEST(ControlTracking, AnActionMayReleaseTheButton) {
    auto root = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    auto button = std::make_shared<ui::Button>(Rect{0, 0, 60, 40});
    root->addSubview(button);
    std::weak_ptr<ui::Button> weak = button;
    // The action works through its argument and captures nothing, so it holds no reference to the
    // button.
    button->addTarget([](ui::Control& c) { c.removeFromSuperview(); }, ui::TouchUpInside);
    // The superview now has the last lasting reference, and the action drops it while the touch is
    // still being delivered.
    button.reset();
    ui::EventDispatcher d(root);
    d.touchDown(1, {10, 10}, 1);
    d.touchUp(1, {10, 10}, 1.1);
    EXPECT_TRUE(root->subviews().empty());
    // Once the touch is over, the dispatcher must not keep the button alive either.
    EXPECT_TRUE(weak.expired());
}

}  // namespace
