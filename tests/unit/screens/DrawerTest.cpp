/*
 * Drives a DrawerController with a navigation stack in the centre and a second screen on the left,
 * and checks the centre's position, the appearance calls and where touches end up. SetUp shows the
 * drawer closed, with recorders C and L writing to the log. Tests call settle() to let the delayed
 * load or a slide finish, and take() to drop what was logged before the step in question.
 */
#include "ScreenFixture.h"
#include "ui/DrawerController.h"
#include "ui/EventDispatcher.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

namespace screens {
namespace {

using ui::DrawerController;

class DrawerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        centre = recorder("C");
        left = recorder("L");
        drawer = std::make_shared<DrawerController>(std::make_shared<ui::NavigationController>(centre), left);
        // This is the width of the centre that stays in view, not that of the left screen: in a
        // window 320 wide, the open drawer puts the centre at x = 240.
        drawer->setLeftSize(80);
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
    }
    // Where the centre screen's view lies in the window.
    gfx::Rect centreFrame() const { return centre->view()->convertRect(centre->view()->bounds(), nullptr); }

    std::shared_ptr<Recorder> centre, left;
    std::shared_ptr<DrawerController> drawer;
};

TEST_F(DrawerTest, LoadsTheLeftScreenShortlyAfterFirstShowing) {
    EXPECT_EQ(take(), (Log{"C.load", "C.willAppear", "C.didAppear"}));
    EXPECT_FALSE(left->isViewLoaded());
    clock->advance(DrawerController::leftLoadDelay);
    EXPECT_EQ(take(), (Log{"L.load"})) << "loading is not appearing";
}

TEST_F(DrawerTest, OpeningLeavesEightyPointsOfTheCentreAndTellsTheLeftScreenEachTime) {
    settle();
    take();
    // The second round shows that reopening sends the same pair of calls, with no further load.
    for (int round = 0; round < 2; ++round) {
        drawer->toggleLeftSide(true);
        EXPECT_TRUE(drawer->isSideOpen());
        EXPECT_EQ(take(), (Log{"L.willAppear"}));
        settle();
        EXPECT_EQ(take(), (Log{"L.didAppear"}));
        EXPECT_EQ(centreFrame().x(), 240);
        EXPECT_EQ(window->bounds().width() - centreFrame().x(), 80);
        EXPECT_EQ(window->frontViewController(), left.get());

        drawer->toggleLeftSide(true);
        EXPECT_FALSE(drawer->isSideOpen());
        settle();
        // The log is read after the slide, so this checks the order of the two calls but not when
        // the first one came.
        EXPECT_EQ(take(), (Log{"L.willDisappear", "L.didDisappear"}));
        EXPECT_EQ(centreFrame().x(), 0);
    }
}

TEST_F(DrawerTest, TapOnTheVisibleStripClosesAndDoesNotReachTheCentre) {
    settle();
    bool centreTouched = false;
    class Probe : public ui::View {
    public:
        explicit Probe(bool& flag) : View(gfx::Rect{0, 0, 320, 568}), flag_(flag) {}
        void touchesBegan(const ui::Touches&, const ui::Event&) override { flag_ = true; }
        bool& flag_;
    };
    // The probe covers the centre's whole area, so a touch let through on the strip would set the
    // flag.
    centre->view()->addSubview(std::make_shared<Probe>(centreTouched));
    drawer->openLeftSide(false);
    ui::EventDispatcher events(window);
    // x = 300 lies in the strip from 240 to 320 that the centre still occupies.
    events.touchDown(1, {300, 300});
    events.touchUp(1, {300, 300});
    settle();
    EXPECT_FALSE(drawer->isSideOpen());
    EXPECT_FALSE(centreTouched);

    events.touchDown(2, {300, 300});
    events.touchUp(2, {300, 300});
    EXPECT_TRUE(centreTouched) << "once closed, the centre takes touches again";
}

TEST_F(DrawerTest, SidewaysDragOpensOnlyWhilePanningIsEnabled) {
    settle();
    ui::EventDispatcher events(window);
    // Ten moves of 25 points carry the finger from x = 10 to 260 while y shifts by just 2. Times
    // are passed in, 0.02 apart, so the speed of the drag does not depend on how fast the test
    // runs.
    auto drag = [&](int id) {
        double t = clock->now();
        events.touchDown(id, {10, 300}, t);
        for (int i = 1; i <= 10; ++i) events.touchMoved(id, {10.0 + i * 25, 302}, t + i * 0.02);
        events.touchUp(id, {260, 302}, t + 0.22);
        settle();
    };
    drawer->setPanEnabled(false);
    drag(1);
    EXPECT_FALSE(drawer->isSideOpen());
    drawer->setPanEnabled(true);
    drag(2);
    EXPECT_TRUE(drawer->isSideOpen());
    EXPECT_EQ(centreFrame().x(), 240);
}

TEST_F(DrawerTest, ReplacingTheCentreSwapsAppearanceAndReleasesTheOldOne) {
    settle();
    take();
    auto next = recorder("D");
    std::weak_ptr<ui::ViewController> weakOld = centre;
    std::weak_ptr<ui::ViewController> weakOldStack = drawer->centerViewController()->weakSelf<ui::ViewController>();
    // The drawer's stack must be the last owner of the old screen, or weakOld could not expire.
    centre.reset();
    drawer->setCenterViewController(std::make_shared<ui::NavigationController>(next));
    // The swap is complete without settle(), and the old screen's did-call comes before the new
    // one's.
    EXPECT_EQ(take(), (Log{"D.load", "C.willDisappear", "D.willAppear", "C.didDisappear", "D.didAppear"}));
    EXPECT_TRUE(weakOldStack.expired());
    EXPECT_TRUE(weakOld.expired());
    EXPECT_EQ(window->frontViewController(), next.get());
}

// With the menu open, the centre strip and the left screen are both showing, so both get the
// calls. The will-calls go out before the first did-call, and the drawer is still open after the
// dismissal.
TEST_F(DrawerTest, ModalFromTheOpenMenuHidesBothSidesAndShowsThemAgain) {
    settle();
    drawer->openLeftSide(false);
    take();
    auto settings = recorder("S");
    left->presentViewController(std::make_shared<ui::NavigationController>(settings), false);
    EXPECT_EQ(take(), (Log{"S.load", "C.willDisappear", "L.willDisappear", "S.willAppear", "C.didDisappear",
                           "L.didDisappear", "S.didAppear"}));
    // The request comes from the screen inside the presented stack, although it was the left
    // screen that presented it.
    settings->dismissViewControllerAnimated(false);
    EXPECT_EQ(take(), (Log{"S.willDisappear", "C.willAppear", "L.willAppear", "S.didDisappear", "C.didAppear",
                           "L.didAppear"}));
    EXPECT_TRUE(drawer->isSideOpen());
}

}  // namespace
}  // namespace screens
