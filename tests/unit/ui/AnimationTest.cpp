/*
 * Checks ui::animate against a hand-moved clock installed in the main run loop. The animation
 * block changes the view's own values during the call, while presentation() gives the values drawn
 * at the current clock time, so the tests compare the two as the clock advances. Completions
 * arrive through the loop, so a test advances the clock or drains the loop before it reads their
 * flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/View.h"

namespace {

using gfx::Rect;

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { sys::RunLoop::main().setClock(clock); }
    // The main loop outlives the test: it is drained while the manual clock is still in place,
    // then given a running clock again.
    void TearDown() override {
        sys::RunLoop::main().runUntilIdle();
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    // The centre starts at x = 50, the base of the positions below.
    std::shared_ptr<ui::View> view = std::make_shared<ui::View>(Rect{0, 0, 100, 100});
};

TEST_F(AnimationTest, ModelChangesAtOncePresentationMovesOnTheClock) {
    // Empty means not called yet, which a plain bool could not tell from a call with false.
    std::optional<bool> finished;
    ui::animate(
        0.2, ui::AnimationCurve::Linear,
        [&] {
            view->setFrame({100, 0, 100, 100});
            view->setAlpha(0);
        },
        [&](bool f) { finished = f; });
    EXPECT_EQ(view->frame(), (Rect{100, 0, 100, 100}));
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_DOUBLE_EQ(view->presentation().center.x, 50);

    clock->advance(0.05);
    // A quarter of 0.2 s has passed: x is 50 + 100 * 0.25 = 75, and alpha is 1 - 0.25.
    EXPECT_NEAR(view->presentation().center.x, 75, 1e-9);
    EXPECT_NEAR(view->presentation().alpha, 0.75, 1e-9);
    clock->advance(0.1);
    EXPECT_FALSE(finished.has_value());
    clock->advance(0.05);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(*finished);
    EXPECT_DOUBLE_EQ(view->presentation().center.x, 150);
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 0);
}

TEST_F(AnimationTest, EaseInOutIsSlowAtBothEnds) {
    ui::animate(1.0, [&] { view->setCenter({150, 50}); });
    clock->advance(0.1);
    double early = view->presentation().center.x - 50;
    clock->advance(0.4);
    double half = view->presentation().center.x - 50;
    // A linear curve would have moved exactly 10 of the 100 points by now.
    EXPECT_LT(early, 10);
    EXPECT_NEAR(half, 50, 1e-6);
    clock->advance(0.5);
}

TEST_F(AnimationTest, SupersedingAnimationStartsFromWhatIsDrawnAndEndsTheOldOneUnfinished) {
    std::vector<std::pair<int, bool>> completions;
    ui::animate(
        1.0, ui::AnimationCurve::Linear, [&] { view->setCenter({150, 50}); },
        [&](bool f) { completions.push_back({1, f}); });
    clock->advance(0.5);   // drawn at x = 100
    ui::animate(
        1.0, ui::AnimationCurve::Linear, [&] { view->setCenter({50, 50}); },
        [&](bool f) { completions.push_back({2, f}); });
    EXPECT_NEAR(view->presentation().center.x, 100, 1e-9);
    // The old completion is due without more clock time, but it needs a turn of the loop.
    sys::RunLoop::main().runUntilIdle();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], (std::pair<int, bool>{1, false}));

    clock->advance(0.5);
    // Halfway from the drawn 100 to 50. A start from the old target of 150 would give 100 here.
    EXPECT_NEAR(view->presentation().center.x, 75, 1e-9);
    clock->advance(0.5);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1], (std::pair<int, bool>{2, true}));
}

TEST_F(AnimationTest, OtherValuesOfTheOldAnimationKeepMovingToTheirEnd) {
    std::optional<bool> first;
    ui::animate(
        1.0, ui::AnimationCurve::Linear,
        [&] {
            view->setCenter({150, 50});
            view->setAlpha(0);
        },
        [&](bool f) { first = f; });
    clock->advance(0.5);
    ui::animate(0.2, ui::AnimationCurve::Linear, [&] { view->setCenter({0, 0}); });
    clock->advance(0.2);
    EXPECT_FALSE(first.has_value());   // its alpha still moves
    // The first animation is at 0.7 of its second, so alpha is 1 - 0.7.
    EXPECT_NEAR(view->presentation().alpha, 0.3, 1e-9);
    clock->advance(0.3);
    ASSERT_TRUE(first.has_value());
    // Alpha reached its end, but the centre was taken over, so the whole animation counts as
    // unfinished.
    EXPECT_FALSE(*first);
}

TEST_F(AnimationTest, CompletionRunsOnTheLoopEvenWithNothingToMove) {
    bool done = false;
    ui::animate(0.3, [] {}, [&](bool f) { done = f; });
    EXPECT_FALSE(done);
    clock->advance(0.3);
    EXPECT_TRUE(done);

    done = false;
    ui::animate(0, [&] { view->setAlpha(0.5); }, [&](bool f) { done = f; });
    EXPECT_DOUBLE_EQ(view->presentation().alpha, 0.5);   // no duration: drawn at once
    EXPECT_FALSE(done);
    sys::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, ATurnStaysATurnHalfway) {
    // The 0.18 s arrow turn: halfway it is a quarter turn of full size, not a squashed matrix.
    ui::animate(0.18, ui::AnimationCurve::Linear,
                [&] { view->setTransform(gfx::AffineTransform::rotation(std::numbers::pi * 0.999)); });
    clock->advance(0.09);
    auto t = view->presentation().transform;
    EXPECT_NEAR(std::hypot(t.a, t.b), 1, 1e-9);
    // Half of 0.999 pi. Averaging the matrix entries instead would put a near 0, since cos(0.999
    // pi) is almost -1, and shrink the length far below 1.
    EXPECT_NEAR(std::atan2(t.b, t.a), std::numbers::pi * 0.4995, 1e-6);
    clock->advance(0.09);
    EXPECT_EQ(view->presentation().transform, view->transform());
}

TEST_F(AnimationTest, AReleasedViewEndsItsAnimationQuietly) {
    std::optional<bool> finished;
    ui::animate(0.2, [&] { view->setAlpha(0); }, [&](bool f) { finished = f; });
    // The block has already run inside animate, so it no longer needs the view. The completion
    // must still come; its flag is left open.
    view.reset();
    clock->advance(0.2);
    ASSERT_TRUE(finished.has_value());
}

}  // namespace
