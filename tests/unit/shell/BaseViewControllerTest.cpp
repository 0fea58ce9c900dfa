/*
 * Drives a real view controller inside a navigation stack in a test window and checks what ends up
 * on the bar and over the content. Settings, screen and window come from the shared fixture; a
 * test picks a system version before it builds a screen or a bar item, because the expected look
 * depends on it. Screens go on display through one helper, which also lets the main loop run.
 * Button presses are sent straight to the buttons, and their effects are read from counters.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

namespace {

// A minimal concrete screen: it styles its bar on load and counts retry requests in place of
// loading data.
class RetryScreen : public orv::BaseViewController {
public:
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        // Comes after the base class has done its own loading, so the bar is customised on a view
        // that is already set up.
        customNavBar();
    }
    void repTryRequestData(ui::Button*) override { ++retries; }
    int retries = 0;
};

class BaseScreenTest : public shell::ShellTest {
protected:
    // A screen in a stack in the window, on screen.
    std::shared_ptr<RetryScreen> showScreen() {
        auto screen = std::make_shared<RetryScreen>();
        // Held in the fixture as well as in the window, so a test can reach the stack after this
        // returns.
        nav = orv::TivoraNavgationController::initWithRootViewController(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // One second on the manual clock runs whatever showing the screen has queued on the main
        // loop.
        advance(1);
        return screen;
    }
    // The button a tap at this window point lands on, if any.
    ui::Button* buttonAt(gfx::Point p) { return dynamic_cast<ui::Button*>(window->hitTest(p)); }
    std::shared_ptr<orv::TivoraNavgationController> nav;
};

TEST_F(BaseScreenTest, SingleBarItemsGoInBehindASpacerFromSystemSeven) {
    struct Case { const char* version; bool spacer; };
    const Case cases[] = {{"7.0", true}, {"7.0.4", true}, {"8.1", true}, {"6.1", false}, {"6.1.3", false}, {"4.3", false}};
    // Installed once, before the loop changes the version. The cases can pass only if the version
    // is looked up when an item is set, not when the additions are installed.
    orv::TivoraNavgationController::installBarAdditions();
    for (const auto& c : cases) {
        sys::Settings::shared().set("system-version", c.version);
        ui::NavigationItem item;
        auto button = ui::BarButtonItem::withCustomView(std::make_shared<ui::View>(gfx::Rect{0, 0, 50, 40}));
        item.setLeftBarButtonItem(button);
        // The same button object goes on both sides, so one inner loop can check both lists
        // against it.
        item.setRightBarButtonItem(button);
        for (const auto* items : {&item.leftBarButtonItems(), &item.rightBarButtonItems()}) {
            ASSERT_EQ(items->size(), c.spacer ? 2u : 1u) << c.version;
            if (c.spacer) {
                EXPECT_EQ((*items)[0]->kind(), ui::BarButtonItem::Kind::FixedSpace);
                // The negative width takes up 12 points less than nothing, which pulls the button
                // towards the edge of the bar.
                EXPECT_DOUBLE_EQ((*items)[0]->width(), -12);
            }
            EXPECT_EQ(items->back(), button);
        }
        // Clearing the button does not clear the spacer: from 7.0 the list still has one entry,
        // while on 6.1 it becomes empty.
        item.setLeftBarButtonItem(nullptr);
        EXPECT_EQ(item.leftBarButtonItems().size(), c.spacer ? 1u : 0u) << c.version;
    }
}

TEST_F(BaseScreenTest, StackStaysPortraitAndKeepsItsRoot) {
    auto root = std::make_shared<ui::ViewController>();
    auto stack = orv::TivoraNavgationController::initWithRootViewController(root);
    EXPECT_EQ(stack->wrappedController(), root);
    EXPECT_EQ(stack->topViewController(), root.get());
    EXPECT_FALSE(stack->shouldAutorotate());
    // The mask has a single bit set, so one orientation is offered, in line with the preferred one
    // below.
    EXPECT_EQ(stack->supportedInterfaceOrientations(), 2u);
    EXPECT_EQ(stack->preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::Portrait);
    // A stack made without a root has nothing to wrap and reports null.
    EXPECT_FALSE(orv::TivoraNavgationController::initWithNibName()->wrappedController());
}

TEST_F(BaseScreenTest, BarLineImageOnlyWhereTheBarHasALine) {
    ui::NavigationBar bar;
    // The fresh bar has no subview with the line tag, so the call must leave the subview count as
    // it was.
    size_t before = bar.subviews().size();
    orv::TivoraNavgationController::setNavigationBarLineImage(bar, "channelList_CellSeparatorLine");
    EXPECT_EQ(bar.subviews().size(), before);
    auto line = std::make_shared<ui::ImageView>(gfx::Rect{0, 43, 320, 1});
    // The tag is what marks this image view as the bar's line; with it in place the same call
    // gives the view a picture.
    line->setTag(orv::TivoraNavgationController::kBarLineTag);
    bar.addSubview(line);
    orv::TivoraNavgationController::setNavigationBarLineImage(bar, "navbarbg");
    EXPECT_TRUE(line->image());
}

TEST_F(BaseScreenTest, BarLookBySystemVersion) {
    struct Case { const char* version; double backgroundHeight; bool inserted; bool whiteTitle; };
    // Three ways to dress the bar: a 64-point background on 7.0, a 44-point one on 6.1, and on 4.3
    // an image view put among the subviews.
    const Case cases[] = {{"7.0", 64, false, true}, {"6.1", 44, false, false}, {"4.3", 44, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        sys::Settings::shared().set("system-version", c.version);
        // Every pass needs a new window, since the pass before ended by resetting the application.
        useScreen(shell::kTallRetina);
        auto screen = showScreen();
        auto bar = screen->navigationBar();
        ASSERT_TRUE(bar);
        if (c.inserted) {
            EXPECT_FALSE(bar->backgroundImage());
            // Being the first subview puts the picture behind the bar's other content.
            auto* first = dynamic_cast<ui::ImageView*>(bar->subviews().front().get());
            ASSERT_TRUE(first);
            EXPECT_DOUBLE_EQ(first->image()->size().height, c.backgroundHeight);
        } else {
            ASSERT_TRUE(bar->backgroundImage());
            EXPECT_DOUBLE_EQ(bar->backgroundImage()->size().height, c.backgroundHeight);
        }
        EXPECT_EQ(bar->titleTextAttributes().textColor.has_value(), c.whiteTitle);
        // The whiteTitle flag doubles as the mark of system 7 here. 14 is 2 + 4 + 8, so the edge
        // with bit 1 is left out of the extended layout.
        EXPECT_EQ(screen->edgesForExtendedLayout(), c.whiteTitle ? 14u : unsigned(ui::RectEdgeAll));
        ASSERT_TRUE(screen->loadingHUD());
        EXPECT_EQ(screen->loadingHUD()->superview(), screen->view().get());
        // The HUD is already attached to the view but waits hidden until something asks for it.
        EXPECT_FALSE(screen->loadingHUD()->isShown());
        ui::Application::shared().reset();
    }
}

TEST_F(BaseScreenTest, MenuAndTitledBarButtons) {
    auto screen = showScreen();
    // Separate counters show that each button runs its own callback and not the other's.
    int menu = 0, right = 0;
    screen->addNavgationItemLeftButton([&] { ++menu; });
    screen->addNavigationItemRightButtonTitle("筛选", [&] { ++right; });
    // Taking the last item finds the button whether or not a spacer stands in front of it.
    auto left = screen->navigationItem().leftBarButtonItems().back()->customView();
    auto* menuButton = dynamic_cast<ui::Button*>(left.get());
    ASSERT_TRUE(menuButton);
    EXPECT_TRUE(menuButton->frame() == (gfx::Rect{0, 0, 50, 40}));
    EXPECT_TRUE(menuButton->exclusiveTouch());
    EXPECT_TRUE(menuButton->backgroundImageForState(ui::StateHighlighted));
    menuButton->sendActionsForControlEvents(ui::TouchUpInside);

    auto container = screen->navigationItem().rightBarButtonItems().back()->customView();
    EXPECT_TRUE(container->frame() == (gfx::Rect{0, 0, 60, 27}));
    auto* titled = dynamic_cast<ui::Button*>(container->subviews().front().get());
    ASSERT_TRUE(titled);
    // The button sits inside its container: it starts at 9 and ends at 9 + 46 = 55 of the 60
    // points.
    EXPECT_TRUE(titled->frame() == (gfx::Rect{9, 0, 46, 27}));
    EXPECT_EQ(titled->titleForState(ui::StateNormal), "筛选");
    EXPECT_DOUBLE_EQ(titled->titleLabel()->font().size(), 14);
    EXPECT_DOUBLE_EQ(titled->backgroundImageForState(ui::StateNormal)->leftCapWidth(), 4);
    titled->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(BaseScreenTest, RetryCoverStates) {
    auto screen = showScreen();
    screen->hideCoverView();   // nothing to hide
    EXPECT_FALSE(screen->coverView());

    gfx::Rect first{0, 0, 320, 504};
    screen->showCoverViewWithType(1, "", first);
    auto cover = screen->coverView();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->tag(), orv::BaseViewController::kCoverTag);
    EXPECT_EQ(cover->superview(), screen->view().get());
    EXPECT_EQ(screen->view()->subviews().back(), cover);
    // Raw pointers into the cover, reused after later calls, so the checks below also rely on a
    // second show keeping the same two subviews.
    auto* image = dynamic_cast<ui::ImageView*>(cover->viewWithTag(orv::BaseViewController::kCoverImageTag));
    auto* button = dynamic_cast<ui::Button*>(cover->viewWithTag(orv::BaseViewController::kCoverButtonTag));
    ASSERT_TRUE(image && button);
    // 504 points at scale 2 make 1008 pixels.
    EXPECT_EQ(image->image()->bitmap().pixelHeight(), 1008);
    EXPECT_FALSE(button->hidden());

    // A tap anywhere on the cover's screen-sized area asks for a retry and leaves the cover.
    gfx::Point coverTop = cover->convertPoint({0, 0}, nullptr);
    for (gfx::Point p : {gfx::Point{10, coverTop.y + 5}, gfx::Point{310, coverTop.y + 400}}) {
        ASSERT_EQ(buttonAt(p), button);
        button->sendActionsForControlEvents(ui::TouchUpInside);
    }
    EXPECT_EQ(screen->retries, 2);
    EXPECT_EQ(screen->coverView(), cover);

    // Again, larger and lower: the frame stays, the picture and the button follow.
    screen->showCoverViewWithType(0, "", {0, 0, 320, 300}, 30);
    EXPECT_EQ(screen->coverView(), cover);
    EXPECT_TRUE(cover->frame() == first);
    // The picture follows the new rectangle, 300 points at scale 2, although the cover itself
    // keeps its 504-point frame.
    EXPECT_EQ(image->image()->bitmap().pixelHeight(), 600);
    EXPECT_DOUBLE_EQ(button->frame().y(), 30);
    EXPECT_FALSE(button->hidden());

    struct Case { int type; bool buttonShown; };
    // Types 0 and 1 offer the retry button; 2 hides it, and so do unknown values, negative ones
    // included.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {9, false}, {-1, false}};
    for (const auto& c : cases) {
        screen->showCoverViewWithType(c.type, "", first);
        EXPECT_EQ(!button->hidden(), c.buttonShown) << c.type;
    }
    // The last case above was -1, so the button is hidden at this point.
    ASSERT_NE(buttonAt({160, coverTop.y + 200}), button);   // hidden: taps reach nothing on it

    screen->hideCoverView();
    EXPECT_FALSE(screen->coverView());
    EXPECT_FALSE(cover->superview());
    screen->showCoverViewWithType(1, "", {0, 0, 320, 200});
    ASSERT_TRUE(screen->coverView());
    // The local pointer still keeps the old cover alive, so a new one cannot reuse its address and
    // the comparison is reliable.
    EXPECT_NE(screen->coverView(), cover);
    EXPECT_TRUE(screen->coverView()->frame() == (gfx::Rect{0, 0, 320, 200}));
}

}  // namespace
