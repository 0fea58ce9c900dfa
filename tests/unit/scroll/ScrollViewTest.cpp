/*
 * Drives a scroll view with synthetic touches and a manual clock, and checks its offsets and the
 * order of its delegate calls. Touches pass through an event dispatcher on the root view and carry
 * their own timestamps, while deceleration and animation move on only when the clock is advanced.
 * A test can therefore look at the state right after the finger lifts, then call settle and look
 * at the final state. The recorder gathers both the calls and the offsets along the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/EventDispatcher.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

using gfx::Point;
using gfx::Rect;

// Logs delegate calls for comparison with an expected list. Runs of scroll reports fold into one
// entry, so the lists do not depend on how many steps a movement takes; offsets still keeps the
// value of each report.
class Recorder : public ui::ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    std::vector<double> offsets;
    // Lets a test act from inside the end-of-drag report, before the scroll view goes on to
    // decelerate.
    std::function<void(ui::ScrollView&)> onEndDragging;
    void scrollViewDidScroll(ui::ScrollView& s) override {
        if (calls.empty() || calls.back() != "scroll") calls.push_back("scroll");
        offsets.push_back(s.contentOffset().y);
    }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool decelerate) override {
        calls.push_back(decelerate ? "didEndDragging(yes)" : "didEndDragging(no)");
        if (onEndDragging) onEndDragging(s);
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView& s) override {
        calls.push_back("willBeginDecelerating");
        // The state is checked during the call itself: the flag must already be set when the start
        // is reported, and already cleared when the end is.
        EXPECT_TRUE(s.isDecelerating());
    }
    void scrollViewDidEndDecelerating(ui::ScrollView& s) override {
        calls.push_back("didEndDecelerating");
        EXPECT_FALSE(s.isDecelerating());
    }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
};

using Calls = std::vector<std::string>;

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is replaced first, so that nothing the scroll view schedules is timed by the
        // real one. The delegate is set after the content size, which keeps the setup out of the
        // recorded calls.
        sys::RunLoop::main().setClock(clock);
        root->addSubview(scroll);
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(recorder);
        dispatcher = std::make_unique<ui::EventDispatcher>(root);
    }
    void TearDown() override { sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>()); }

    double now() const { return clock->now(); }
    // A finger moving from one point to another in steps of a hundredth of a second; with hold the
    // finger rests before lifting, so nothing is left to decelerate.
    void drag(Point from, Point to, bool hold, int steps = 10) {
        // Only the event times move forward here. The clock stands still during the drag, so
        // deceleration makes no progress until a test calls settle.
        double t = now();
        dispatcher->touchDown(1, from, t);
        for (int i = 1; i <= steps; ++i) {
            // The finger moves evenly: from 300 to 150 in ten steps, the third step is at 300 -
            // 150 * 0.3 = 255.
            double f = double(i) / steps;
            t += 0.01;
            dispatcher->touchMoved(1, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, t);
        }
        if (hold) {
            // A second report from the same place 0.2 seconds later brings the finger's speed down
            // to nothing before it lifts.
            t += 0.2;
            dispatcher->touchMoved(1, to, t);
        }
        dispatcher->touchUp(1, to, t + 0.01);
    }
    void settle(double seconds = 3) {
        // Time passes in steps of 0.05 seconds, so settle(1) advances about twenty times and the
        // content can be seen on its way.
        for (double t = 0; t < seconds; t += 0.05) clock->advance(0.05);
    }

    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
    std::shared_ptr<ui::ScrollView> scroll = std::make_shared<ui::ScrollView>(Rect{0, 0, 320, 480});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::unique_ptr<ui::EventDispatcher> dispatcher;
};

TEST_F(ScrollViewTest, DragThatRestsBeforeLiftingEndsWithoutDeceleration) {
    scroll->setContentOffset({0, 500});
    // Setting the offset from code is reported as a scroll too, so the log is emptied before the
    // drag.
    recorder->calls.clear();
    drag({160, 300}, {160, 150}, true);
    EXPECT_EQ(recorder->calls, (Calls{"willBeginDragging", "scroll", "didEndDragging(no)"}));
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());
    // Once the pan is recognised the content follows the finger from where it touched down.
    EXPECT_EQ(scroll->contentOffset().y, 500 + 150);
    // Letting time pass proves that no late deceleration call follows a rested release.
    settle();
    EXPECT_EQ(recorder->calls.size(), 3u);
}

TEST_F(ScrollViewTest, FlickDeceleratesAndReportsInThePhonesOrder) {
    std::vector<bool> draggingSeen;
    // The finger covers 200 points in a tenth of a second and lifts without resting, which leaves
    // it speed to decelerate from.
    drag({160, 400}, {160, 200}, false);
    EXPECT_EQ(recorder->calls,
              (Calls{"willBeginDragging", "scroll", "didEndDragging(yes)", "willBeginDecelerating"}));
    EXPECT_TRUE(scroll->isDecelerating());
    // The clock has not moved since the release, so this is still the offset where the finger let
    // go.
    double released = scroll->contentOffset().y;
    settle();
    EXPECT_EQ(recorder->calls, (Calls{"willBeginDragging", "scroll", "didEndDragging(yes)", "willBeginDecelerating",
                                      "scroll", "didEndDecelerating"}));
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_GT(scroll->contentOffset().y, released + 100);
    // Offsets only grow while the flick slows down.
    for (size_t i = 1; i < recorder->offsets.size(); ++i) EXPECT_GE(recorder->offsets[i], recorder->offsets[i - 1]);
}

TEST_F(ScrollViewTest, FlickPastTheEndBouncesBackToTheLastScreenful) {
    // The last valid offset is 2000 - 480 = 1520. The drag of 300 uses up 120 to reach it and
    // pulls the rest of the way against the rubber band.
    scroll->setContentOffset({0, 1400});
    drag({160, 400}, {160, 100}, false);
    settle();
    EXPECT_EQ(scroll->contentOffset().y, 2000 - 480);
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");
    // The final offset alone would not show a bounce, so the largest reported one must lie beyond
    // 1520.
    double furthest = *std::max_element(recorder->offsets.begin(), recorder->offsets.end());
    EXPECT_GT(furthest, 2000 - 480);
}

TEST_F(ScrollViewTest, ReleaseAtMinus70WithA60PointInsetSettlesAtMinus60) {
    // The owner opens the top inset when the user lets go far enough down, as a pull to refresh does.
    recorder->onEndDragging = [](ui::ScrollView& s) {
        // With the inset open the top resting offset is -60 instead of 0. The release at -70
        // passes the limit of -65, so the content has only 10 points to travel back.
        if (s.contentOffset().y <= -65) ui::animate(0.2, [&] { s.setContentInset({60, 0, 0, 0}); });
    };
    // Past the top the content moves half as far as the finger.
    drag({160, 100}, {160, 240}, true, 14);
    // The finger moves down 140 points from the very top, and half of that gives -70.
    ASSERT_EQ(recorder->offsets.back(), -70);
    // The finger rested, yet deceleration is announced, because content outside its limits still
    // has to travel back.
    EXPECT_EQ(recorder->calls, (Calls{"willBeginDragging", "scroll", "didEndDragging(yes)", "willBeginDecelerating"}));
    EXPECT_EQ(scroll->contentInset().top, 60);
    EXPECT_EQ(scroll->contentOffset().y, -70);   // the release does not jump
    settle();
    EXPECT_EQ(scroll->contentOffset().y, -60);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");

    // Closing the inset at rest moves the content back to the top, drawn over the animation.
    recorder->calls.clear();
    // Without the inset, -60 is out of range. The offset itself becomes 0 at once with a single
    // report, and only the drawn position takes the 0.3 seconds.
    ui::animate(0.3, [&] { scroll->setContentInset({}); });
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->calls, (Calls{"scroll"}));
    // Halfway through the animation the drawn position must lie strictly between -60 and 0.
    clock->advance(0.15);
    double drawn = scroll->presentation().bounds.y();
    EXPECT_LT(drawn, 0);
    EXPECT_GT(drawn, -60);
}

TEST_F(ScrollViewTest, RubberBandAtBothEndsAndSettingsThatStopIt) {
    struct Case {
        const char* name;
        double contentHeight, start;
        bool alwaysBounce, bounces, enabled;
        double dy;         // finger movement; positive pulls past the top
        double expected;   // offset at the end of the drag
    };
    // Only the part of a drag beyond a limit is halved. In the third case the first 60 of 160
    // points reach the top and the other 100 count half, giving -50. For the content of 2000 the
    // bottom limit is 2000 - 480 = 1520.
    const Case cases[] = {
        {"past the top", 2000, 0, false, true, true, 100, -50},
        {"past the bottom", 2000, 1520, false, true, true, -100, 1520 + 50},
        {"inside, then past the top", 2000, 60, false, true, true, 160, -50},
        {"short content, always bounce, top", 200, 0, true, true, true, 80, -40},
        {"short content, always bounce, bottom", 200, 0, true, true, true, -80, 40},
        {"short content does not scroll", 200, 0, false, true, true, 80, 0},
        {"no bounce stops at the end", 2000, 0, false, false, true, 100, 0},
        {"scrolling off", 2000, 0, false, true, false, -100, 0},
    };
    for (const auto& c : cases) {
        // One scroll view serves all the cases, so each case sets every property it depends on;
        // otherwise the settings and offset of the case before would remain.
        scroll->setContentSize({320, c.contentHeight});
        scroll->setContentOffset({0, c.start});
        scroll->setAlwaysBounceVertical(c.alwaysBounce);
        scroll->setBounces(c.bounces);
        scroll->setScrollEnabled(c.enabled);
        // Downward drags start at 100 and upward ones at 400, which keeps the whole path inside
        // the 480-point view.
        Point from{160, c.dy > 0 ? 100.0 : 400.0}, to{160, from.y + c.dy};
        double t = now();
        dispatcher->touchDown(1, from, t);
        for (int i = 1; i <= 10; ++i) dispatcher->touchMoved(1, {160, from.y + c.dy * i / 10}, t += 0.01);
        // Resting takes away the speed, so the offset checked next comes from the drag alone, and
        // it is read before the lift starts any return.
        dispatcher->touchMoved(1, to, t += 0.2);
        EXPECT_EQ(scroll->contentOffset().y, c.expected) << c.name;
        dispatcher->touchUp(1, to, t + 0.01);
        settle();
        // Wherever the drag ended, the content must come to rest between its limits.
        EXPECT_GE(scroll->contentOffset().y, scroll->minimumContentOffset().y) << c.name;
        EXPECT_LE(scroll->contentOffset().y, scroll->maximumContentOffset().y) << c.name;
        EXPECT_FALSE(scroll->isDecelerating()) << c.name;
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetPassesThroughIntermediateValues) {
    scroll->setContentOffset({0, 300});
    EXPECT_EQ(recorder->offsets, (std::vector<double>{300}));   // programmatic changes report too
    // The jump to 300 was logged, so both records are cleared to leave only what the animation
    // reports.
    recorder->calls.clear();
    recorder->offsets.clear();
    scroll->setContentOffset({0, 900}, true);
    settle(1);
    EXPECT_EQ(scroll->contentOffset().y, 900);
    EXPECT_EQ(recorder->calls, (Calls{"scroll", "didEndScrollingAnimation"}));
    // The size is asserted before the second offset is read, and more than five reports show that
    // the content did not jump straight to 900.
    ASSERT_GT(recorder->offsets.size(), 5u);
    EXPECT_GT(recorder->offsets[1], 300);
    EXPECT_LT(recorder->offsets[1], 900);
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, SubviewsLiveInContentCoordinatesAndHitTestAfterScrolling) {
    auto above = std::make_shared<ui::View>(Rect{0, -50, 320, 50});
    auto lower = std::make_shared<ui::View>(Rect{0, 1000, 320, 50});
    scroll->addSubview(above);
    scroll->addSubview(lower);
    // The indicators stay in front of the content.
    EXPECT_EQ(scroll->subviews().back().get(), scroll->verticalScrollIndicator());

    // Content at -50 now sits at the top of the view, so the point at height 10 is -40 in the
    // content, inside the upper view.
    scroll->setContentOffset({0, -50});
    EXPECT_EQ(root->hitTest({100, 10}), above.get());
    // Height 30 on screen is 30 + 990 = 1020 in the content, inside the lower view, whose top edge
    // at 1000 is drawn at 10.
    scroll->setContentOffset({0, 990});
    EXPECT_EQ(root->hitTest({100, 30}), lower.get());
    EXPECT_EQ(lower->convertPoint({0, 0}, nullptr), (Point{0, 10}));
}

TEST_F(ScrollViewTest, IndicatorsShowWhileMovingAndFlashBriefly) {
    EXPECT_FALSE(scroll->indicatorsVisible());
    scroll->flashScrollIndicators();
    EXPECT_TRUE(scroll->indicatorsVisible());
    EXPECT_EQ(scroll->verticalScrollIndicator()->alpha(), 1);
    settle(1);
    EXPECT_FALSE(scroll->indicatorsVisible());
    EXPECT_EQ(scroll->verticalScrollIndicator()->alpha(), 0);

    // Turning the indicator off makes the accessor return null, so callers have to check it.
    scroll->setShowsVerticalScrollIndicator(false);
    EXPECT_EQ(scroll->verticalScrollIndicator(), nullptr);
}

TEST_F(ScrollViewTest, StatusBarTapScrollsTheFrontScrollViewToItsTop) {
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
    auto back = std::make_shared<ui::ScrollView>(Rect{0, 0, 320, 480});
    auto front = std::make_shared<ui::ScrollView>(Rect{0, 0, 320, 480});
    // The one added last lies in front, which makes it the first choice for a tap on the status
    // bar.
    for (auto& s : {back, front}) {
        s->setContentSize({320, 2000});
        s->setContentOffset({0, 700});
        window->addSubview(s);
    }
    // With this inset the top of the content is at offset -64, not 0.
    front->setContentInset({64, 0, 0, 0});
    window->makeKeyAndVisible();

    ui::Application::shared().statusBarTapped();
    settle(1);
    EXPECT_EQ(front->contentOffset().y, -64);
    EXPECT_EQ(back->contentOffset().y, 700);

    // Once the front view opts out, the tap must go on to the one behind it.
    front->setScrollsToTop(false);
    ui::Application::shared().statusBarTapped();
    settle(1);
    EXPECT_EQ(back->contentOffset().y, 0);
    // The window was shown through the shared application, which outlives this test, so it is
    // reset here for the tests that follow.
    ui::Application::shared().reset();
}

}  // namespace

namespace {

// The owner lets go of the list from inside a scroll report, as a screen that closes itself does.
class Dropper : public ui::ScrollViewDelegate {
public:
    // Together with the superview's reference, this keeps the scroll view alive once the test has
    // given up its own.
    std::shared_ptr<ui::ScrollView> held;
    void scrollViewDidScroll(ui::ScrollView& s) override {
        // Waiting for deceleration keeps the view in place for the whole drag. After the reset, s
        // must not be used here, since this may have been the last owning reference outside the
        // scroll view's own code.
        if (s.isDecelerating()) {
            s.removeFromSuperview();
            held.reset();
        }
    }
};

TEST_F(ScrollViewTest, ADelegateMayReleaseTheViewWhileItDecelerates) {
    auto dropper = std::make_shared<Dropper>();
    dropper->held = scroll;
    scroll->setDelegate(dropper);
    // A weak pointer observes the view without keeping it alive, so it expires only when every
    // owner is gone.
    std::weak_ptr<ui::ScrollView> weak = scroll;
    scroll.reset();
    drag({160, 400}, {160, 200}, false);
    // The first deceleration step reports a scroll, which makes the delegate drop the view while
    // the view's own code is still running.
    settle();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
