/*
 * These tests pin down the geometry, subview order, ownership and hit testing of views without
 * drawing anything. Centre, bounds and transform are treated as the stored state, and the frame as
 * a value derived from them, so many cases set one and read the others back. Trees are built from
 * shared pointers held by the test, which lets a view outlive its removal from a superview or the
 * superview itself. Where a table drives the checks, each row carries a label or point that is
 * printed on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/View.h"

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using ui::View;

constexpr double kPi = std::numbers::pi;

// EXPECT is used for each side so that one bad row reports all its wrong values and the table goes
// on. The tolerance of 1e-9 absorbs the rounding of sines and cosines, as cos(pi / 2) is not
// exactly 0 in a double.
void expectRectNear(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

void expectPointNear(const Point& actual, const Point& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST(ViewGeometry, FrameFollowsCentreBoundsAndTransform) {
    // The frame is the upright box around the turned or scaled bounds. For the eighth turn both
    // sides become (100 + 40) / sqrt(2), about 98.99, and half of that, 70 / sqrt(2), is taken
    // from the centre to find the origin. The scale row gives 200 x 20 about (100, 50), hence the
    // origin (0, 40).
    struct Case {
        const char* what;
        AffineTransform transform;
        Rect frame;
    };
    // A 100 x 40 view centred at (100, 50).
    const Case cases[] = {
        {"identity", AffineTransform::identity(), {50, 30, 100, 40}},
        {"quarter turn", AffineTransform::rotation(kPi / 2), {80, 0, 40, 100}},
        {"half turn", AffineTransform::rotation(kPi), {50, 30, 100, 40}},
        {"eighth turn", AffineTransform::rotation(kPi / 4),
         {100 - 70 / std::sqrt(2.0), 50 - 70 / std::sqrt(2.0), 140 / std::sqrt(2.0), 140 / std::sqrt(2.0)}},
        {"scale", AffineTransform::scale(2, 0.5), {0, 40, 200, 20}},
    };
    for (const auto& c : cases) {
        View v(Rect{50, 30, 100, 40});
        v.setTransform(c.transform);
        expectRectNear(v.frame(), c.frame, c.what);
        // Bounds and centre are untouched by a transform.
        expectRectNear(v.bounds(), {0, 0, 100, 40}, c.what);
        expectPointNear(v.center(), {100, 50}, c.what);
    }
}

TEST(ViewGeometry, SettingFrameOfTurnedViewSwapsBoundsSize) {
    View v(Rect{0, 0, 100, 40});
    v.setTransform(AffineTransform::rotation(kPi / 2));
    // Setting a frame has to work back through the transform: after a quarter turn a 568 x 320
    // frame needs bounds of 320 x 568, with the centre in the middle of the frame at (284, 160).
    v.setFrame({0, 0, 568, 320});
    expectRectNear(v.bounds(), {0, 0, 320, 568}, "bounds");
    expectPointNear(v.center(), {284, 160}, "centre");
    expectRectNear(v.frame(), {0, 0, 568, 320}, "frame");
}

TEST(ViewGeometry, BoundsOriginShiftsSubviewsAndConversions) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto panel = std::make_shared<View>(Rect{10, 20, 200, 200});
    auto child = std::make_shared<View>(Rect{5, 5, 50, 50});
    root->addSubview(panel);
    panel->addSubview(child);
    panel->setBounds({0, 100, 200, 200});   // scrolled down by 100
    // Each level adds the frame origin and takes off the bounds origin of the view it passes
    // through: x is 5 - 0 + 10 = 15 and y is 5 - 100 + 20 = -75. The null target gives root
    // coordinates here.
    expectPointNear(child->convertPoint({0, 0}, nullptr), {15, -75}, "scrolled child");
    expectPointNear(root->convertPoint({15, -75}, child.get()), {0, 0}, "back");

    panel->setTransform(AffineTransform::rotation(kPi / 2));
    // The panel turns about its centre (110, 120); its bounds centre is (100, 200).
    Point inRoot = child->convertPoint({0, 0}, nullptr);
    // A quarter turn sends an offset (dx, dy) to (-dy, dx). The child's corner lies (-95, -195)
    // from the panel's bounds centre, which becomes (195, -95), so the point lands at (305, 25).
    expectPointNear(inRoot, {110 - (5 - 200), 120 + (5 - 100)}, "turned");
    expectPointNear(child->convertPointFrom(inRoot, nullptr), {0, 0}, "round trip");
    Rect r = child->convertRect({0, 0, 50, 10}, root.get());
    // The 50 x 10 strip turns into 10 x 50. Its first corner ends up at the top right, so the box
    // starts 10 further left, at (295, 25).
    expectRectNear(r, {inRoot.x - 10, inRoot.y, 10, 50}, "turned rect");
}

TEST(ViewGeometry, AutoresizingSpreadsTheChangeOverFlexibleParts) {
    struct Case {
        const char* what;
        unsigned mask;
        Rect after;
    };
    // Child at (20, 10, 60, 30) in a 100 x 50 parent that grows to 200 x 150.
    const Case cases[] = {
        {"none", ui::AutoresizingNone, {20, 10, 60, 30}},
        {"width", ui::FlexibleWidth, {20, 10, 160, 30}},
        {"left margin", ui::FlexibleLeftMargin, {120, 10, 60, 30}},
        {"right and bottom margin", ui::FlexibleRightMargin | ui::FlexibleBottomMargin, {20, 10, 60, 30}},
        {"width and height", ui::FlexibleWidth | ui::FlexibleHeight, {20, 10, 160, 130}},
        // Left 20 and right 20 share 100 evenly; top 10 and bottom 10 share 100 evenly.
        {"both margins", ui::FlexibleLeftMargin | ui::FlexibleRightMargin | ui::FlexibleTopMargin |
                             ui::FlexibleBottomMargin,
         {70, 60, 60, 30}},
    };
    // Each row builds a new pair of views, since a second resize would start from the already
    // changed child.
    for (const auto& c : cases) {
        auto parent = std::make_shared<View>(Rect{0, 0, 100, 50});
        auto child = std::make_shared<View>(Rect{20, 10, 60, 30});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The parent grows by 100 both ways. The child's frame is read directly afterwards, with
        // no layoutIfNeeded in between, so autoresizing must not wait for a layout pass.
        parent->setFrame({0, 0, 200, 150});
        expectRectNear(child->frame(), c.after, c.what);
    }
}

// Counts layout passes; the override does nothing else, so the number is exactly how often the
// hook was called.
class Recorder : public View {
public:
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST(ViewGeometry, LayoutRunsOnceWhenAskedAfterASizeChange) {
    auto v = std::make_shared<Recorder>(Rect{0, 0, 10, 10});
    v->layoutIfNeeded();
    // A new view starts out needing layout, and the pass clears that need, so the second call adds
    // nothing.
    EXPECT_EQ(v->layouts, 1);
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    v->setCenter({50, 50});   // moving is not resizing
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    // Two size changes before the next request are answered by one pass, taking the count from 1
    // to 2 and not 3.
    v->setFrame({0, 0, 20, 10});
    v->setFrame({0, 0, 30, 10});
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
}

// The list runs from the back to the front, index 0 being the rearmost view.
std::vector<int> tags(const View& v) {
    std::vector<int> out;
    for (auto& s : v.subviews()) out.push_back(s->tag());
    return out;
}

TEST(ViewTree, ZOrderOperations) {
    auto parent = std::make_shared<View>();
    std::vector<std::shared_ptr<View>> kids;
    for (int i = 1; i <= 4; ++i) {
        kids.push_back(std::make_shared<View>());
        kids.back()->setTag(i);
        parent->addSubview(kids.back());
    }
    EXPECT_EQ(tags(*parent), (std::vector<int>{1, 2, 3, 4}));
    parent->bringSubviewToFront(kids[0].get());
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 3, 4, 1}));
    parent->sendSubviewToBack(kids[3].get());
    EXPECT_EQ(tags(*parent), (std::vector<int>{4, 2, 3, 1}));
    parent->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(tags(*parent), (std::vector<int>{1, 2, 3, 4}));
    parent->exchangeSubviewAtIndex(0, 9);   // out of range: nothing
    EXPECT_EQ(tags(*parent), (std::vector<int>{1, 2, 3, 4}));
    // A view that is already a child is taken out first and then placed: without 1 the order is 2,
    // 3, 4, and above 3 gives 2, 3, 1, 4.
    parent->insertSubviewAbove(kids[0], kids[2].get());
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 3, 1, 4}));
    parent->insertSubviewBelow(kids[3], kids[1].get());
    EXPECT_EQ(tags(*parent), (std::vector<int>{4, 2, 3, 1}));
    // The index counts in the list after removal. Without 4 it is 2, 3, 1, so index 2 lies between
    // 3 and 1; counted before removal, 4 would land ahead of 3.
    parent->insertSubview(kids[3], 2);
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 3, 4, 1}));
    parent->addSubview(kids[1]);   // re-adding moves it to the front
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 4, 1, 2}));
}

TEST(ViewTree, MovingAViewLeavesItsOldSuperviewAndTagsAreFoundDepthFirst) {
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    auto child = std::make_shared<View>();
    auto grandchild = std::make_shared<View>();
    child->setTag(7);
    grandchild->setTag(8);
    a->addSubview(child);
    child->addSubview(grandchild);
    EXPECT_EQ(a->viewWithTag(8), grandchild.get());
    // No explicit removal from the old superview is needed: adding to b also takes the child, with
    // its own subtree, out of a.
    b->addSubview(child);
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(child->superview(), b.get());
    EXPECT_EQ(a->viewWithTag(7), nullptr);
    EXPECT_EQ(b->viewWithTag(7), child.get());
    EXPECT_TRUE(grandchild->isDescendantOfView(b.get()));
    child->removeFromSuperview();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_TRUE(b->subviews().empty());
    // A view whose superview is released is left without one, not dangling.
    b->addSubview(child);
    // This drops the last strong reference to b, which shows that a child does not keep its
    // superview alive.
    b.reset();
    EXPECT_EQ(child->superview(), nullptr);
}

TEST(ViewHitTest, FindsTheFrontmostInteractiveViewThroughTransforms) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto back = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto bar = std::make_shared<View>(Rect{0, 0, 200, 20});   // turned to stand upright
    auto hidden = std::make_shared<View>(Rect{0, 300, 320, 100});
    auto faint = std::make_shared<View>(Rect{0, 300, 320, 100});
    auto deaf = std::make_shared<View>(Rect{0, 300, 320, 100});
    auto inner = std::make_shared<View>(Rect{10, 10, 20, 20});
    back->setTag(1);
    bar->setTag(2);
    inner->setTag(3);
    root->addSubview(back);
    root->addSubview(bar);
    root->addSubview(hidden);
    root->addSubview(faint);
    root->addSubview(deaf);
    deaf->addSubview(inner);
    bar->setCenter({100, 200});
    bar->setTransform(AffineTransform::rotation(kPi / 2));   // now covers x 90..110, y 100..300
    hidden->setHidden(true);
    // The alpha is above zero on purpose: a view this faint must already count as invisible to
    // touches.
    faint->setAlpha(0.005);
    deaf->setUserInteractionEnabled(false);

    struct Case {
        Point p;
        int tag;
    };
    // The point (20, 320) also lies on inner, which covers x 10 to 30 and y 310 to 330 and is
    // visible and interactive itself. Getting tag 1 shows that a refusing parent rules out its
    // whole subtree.
    const Case cases[] = {
        {{100, 120}, 2},   // inside the turned bar
        {{150, 10}, 1},    // where the bar was before it turned
        {{20, 320}, 1},    // hidden, faint and non-interactive views (and their subviews) are passed over
        {{100, 299}, 2},
    };
    for (const auto& c : cases) {
        View* hit = root->hitTest(c.p);
        ASSERT_NE(hit, nullptr) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hit->tag(), c.tag) << c.p.x << "," << c.p.y;
    }
    // x 400 is beyond the root's width of 320, so not even the root answers.
    EXPECT_EQ(root->hitTest({400, 10}), nullptr);
}

TEST(ViewHitTest, SubviewOutsideItsSuperviewIsNotHit) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto small = std::make_shared<View>(Rect{0, 0, 50, 50});
    auto overflow = std::make_shared<View>(Rect{40, 40, 100, 100});
    root->addSubview(small);
    small->addSubview(overflow);
    // (45, 45) is in both small and its child, and the deeper view wins. (100, 100) is inside the
    // child's 40 to 140 but outside small, so the search never gets to the child.
    EXPECT_EQ(root->hitTest({45, 45}), overflow.get());
    EXPECT_EQ(root->hitTest({100, 100}), root.get());
}

}  // namespace
