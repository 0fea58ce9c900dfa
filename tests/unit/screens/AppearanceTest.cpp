/*
 * Drives navigation stacks, modal presentation and views added by hand, and compares the
 * appearance calls they cause with an exact order. Recorder screens log entries such as
 * "A.willAppear", and take() hands over what has gathered since the last take(), so a test drains
 * the log before the step it wants to judge. An animated change sends its will-calls at once and
 * its did-calls when the transition has ended, which settle() brings about. The last two tests
 * compare frames in window coordinates instead.
 */
#include <numbers>

#include "ScreenFixture.h"
#include "ui/DrawerController.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

namespace screens {
namespace {

using ui::NavigationController;

class AppearanceTest : public ScreenTest {};

TEST_F(AppearanceTest, PushAndPopTellBothScreensInOrder) {
    auto a = recorder("A");
    auto nav = std::make_shared<NavigationController>(a);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    EXPECT_EQ(take(), (Log{"A.load", "A.willAppear", "A.didAppear"}));

    auto b = recorder("B");
    nav->pushViewController(b, true);
    // The new screen's view is loaded during the push, ahead of both will-calls.
    EXPECT_EQ(take(), (Log{"B.load", "A.willDisappear", "B.willAppear"}));
    clock->advance(NavigationController::transitionDuration / 2);
    EXPECT_TRUE(take().empty()) << "the did-calls wait for the slide to end";
    settle();
    EXPECT_EQ(take(), (Log{"A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(a->view()->superview(), nullptr) << "the covered screen leaves the tree";

    std::weak_ptr<ui::ViewController> weakB = b;
    // The test's own reference has to go before the pop, or weakB could not expire.
    b.reset();
    // The returned pointer is a temporary that ends with this statement, so it does not keep B
    // alive either.
    EXPECT_NE(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(take(), (Log{"B.willDisappear", "A.willAppear"}));
    settle();
    EXPECT_EQ(take(), (Log{"B.didDisappear", "A.didAppear"}));
    EXPECT_TRUE(weakB.expired()) << "a popped screen is released";
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr) << "the root stays";
    EXPECT_TRUE(take().empty());
}

// B is already covered by C when the pop starts, so it gets no calls on the way out. It still
// counts in the result: two screens are removed, B and C.
TEST_F(AppearanceTest, PopToRootSkipsTheScreensBetween) {
    auto a = recorder("A");
    auto nav = std::make_shared<NavigationController>(a);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    nav->pushViewController(recorder("B"), false);
    nav->pushViewController(recorder("C"), false);
    // Drops the calls from showing A and from both unanimated pushes, so that the log below holds
    // the pop alone.
    take();
    EXPECT_EQ(nav->popToRootViewControllerAnimated(true).size(), 2u);
    settle();
    EXPECT_EQ(take(), (Log{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->childViewControllers().size(), 1u);
}

TEST_F(AppearanceTest, ModalPresentationAndDismissalReachEveryScreenThatHidesOrShows) {
    auto a = recorder("A");
    auto nav = std::make_shared<NavigationController>(a);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    take();

    auto m = recorder("M");
    auto modal = std::make_shared<NavigationController>(m);
    a->presentModalViewController(modal, true);
    EXPECT_EQ(take(), (Log{"M.load", "A.willDisappear", "M.willAppear"}));
    settle();
    EXPECT_EQ(take(), (Log{"A.didDisappear", "M.didAppear"}));
    EXPECT_EQ(nav->presentedViewController(), modal.get()) << "presentation goes to the root of the stack";
    EXPECT_EQ(window->frontViewController(), m.get());
    // Once the modal stack is fully up, the view of the stack beneath it is no longer in the
    // window.
    EXPECT_EQ(nav->view()->window(), nullptr);

    std::weak_ptr<ui::ViewController> weakModal = modal;
    // From here the test does not own the modal stack, so weakModal can show that the dismissal
    // lets go of it.
    modal.reset();
    // The screen inside the presented stack asks, as a sign-in screen's close button does.
    m->dismissModalViewControllerAnimated(true);
    // The first dismissal is still sliding at this point; asking again must not add a second set
    // of calls.
    m->dismissModalViewControllerAnimated(true);
    EXPECT_EQ(take(), (Log{"M.willDisappear", "A.willAppear"}));
    settle();
    EXPECT_EQ(take(), (Log{"M.didDisappear", "A.didAppear"}));
    EXPECT_EQ(nav->view()->window(), window.get());
    EXPECT_EQ(window->frontViewController(), a.get());
    m.reset();
    EXPECT_TRUE(weakModal.expired());

    a->dismissViewControllerAnimated(true);
    settle();
    EXPECT_TRUE(take().empty()) << "dismissing with nothing presented does nothing";
}

// Adding the view sends nothing beyond the load, and the will- and did-calls come together on the
// next turn of the loop. Removal sends both at once, without waiting for a turn.
TEST_F(AppearanceTest, ViewAddedByHandAppearsOneTurnLater) {
    auto a = recorder("A");
    window->setRootViewController(a);
    window->makeKeyAndVisible();
    take();
    auto panel = recorder("P");
    a->view()->addSubview(panel->view());
    EXPECT_EQ(take(), (Log{"P.load"}));
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(take(), (Log{"P.willAppear", "P.didAppear"}));
    panel->view()->removeFromSuperview();
    EXPECT_EQ(take(), (Log{"P.willDisappear", "P.didDisappear"}));

    // Added and taken away again before the turn ends: it never appeared.
    a->view()->addSubview(panel->view());
    panel->view()->removeFromSuperview();
    sys::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(take().empty());
}

// The window is 320 by 568, so a top of 64 leaves a height of 504. Under "7.0" the view starts at
// 64 when its edges leave out the top, and at 0 when they include it or the bar is hidden. Under
// "6.1" it starts at 64 even with RectEdgeAll, and hiding the bar moves it up to 20, not 0.
TEST_F(AppearanceTest, ContentLiesBelowTheBarUnlessItExtendsUnderIt) {
    struct Case {
        const char* version;
        unsigned edges;
        bool barHidden;
        double top;
    };
    const Case cases[] = {
        {"7.0", ui::RectEdgeLeft | ui::RectEdgeBottom | ui::RectEdgeRight, false, 64},
        {"7.0", ui::RectEdgeAll, false, 0},
        {"7.0", ui::RectEdgeLeft | ui::RectEdgeBottom | ui::RectEdgeRight, true, 0},
        {"6.1", ui::RectEdgeAll, false, 64},
        {"6.1", ui::RectEdgeAll, true, 20},
    };
    for (const auto& c : cases) {
        // Set before the screen and its stack are built, so that this round is laid out under the
        // version in the table.
        sys::Settings::shared().set("system-version", c.version);
        auto a = recorder("A");
        a->setEdgesForExtendedLayout(c.edges);
        auto nav = std::make_shared<NavigationController>(a);
        nav->setNavigationBarHidden(c.barHidden);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        gfx::Rect frame = a->view()->convertRect(a->view()->bounds(), nullptr);
        EXPECT_EQ(frame, (gfx::Rect{0, c.top, 320, 568 - c.top})) << c.version << " edges " << c.edges;
    }
    // Settings are shared, so the "6.1" of the last round must not stay behind for later tests.
    sys::Settings::shared().set("system-version", "7.0");
}

// The live picture turns its own view inside the stack: the bar goes, the view turns; back in
// portrait the next layout pass puts the view below the bar again.
TEST_F(AppearanceTest, ScreenThatTurnsItsOwnViewGetsItsPlaceBackBelowTheBar) {
    auto a = recorder("A");
    a->setEdgesForExtendedLayout(ui::RectEdgeLeft | ui::RectEdgeBottom | ui::RectEdgeRight);
    auto nav = std::make_shared<NavigationController>(a);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto view = a->view();

    nav->setNavigationBarHidden(true);
    // Bounds of 568 by 320, turned by a quarter, cover an upright 320 by 568, which is the whole
    // window.
    view->setBounds({0, 0, 568, 320});
    view->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    window->layoutIfNeeded();
    EXPECT_TRUE(sameRect(view->convertRect(view->bounds(), nullptr), {0, 0, 320, 568}));

    nav->setNavigationBarHidden(false);
    // The screen asks for the full height of 568 here; the layout pass has to cut it to 504 and
    // move it down by 64.
    view->setBounds({0, 0, 320, 568});
    // A full turn leaves the view upright, but its sine and cosine can carry rounding errors, so
    // the result is compared through sameRect.
    view->setTransform(gfx::AffineTransform::rotation(2 * std::numbers::pi));
    window->layoutIfNeeded();
    EXPECT_TRUE(sameRect(view->convertRect(view->bounds(), nullptr), {0, 64, 320, 504}));
}

}  // namespace
}  // namespace screens
