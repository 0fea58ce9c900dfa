/*
 * Checks how presenting a screen and turning the device change the interface orientation. The
 * fixture shows a portrait screen inside a navigation controller; the tests present a second
 * screen over it, turn the device and read back the orientation, the status bar and the view's
 * geometry. The window keeps its portrait coordinates, and a landscape screen's view is turned
 * within them.
 */
#include <numbers>

#include "ScreenFixture.h"
#include "ui/DeviceOrientation.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

namespace screens {
namespace {

using ui::InterfaceOrientation;

class OrientationTest : public ScreenTest {
protected:
    void SetUp() override {
        // The base fixture creates the window and resets the shared application, so it has to run
        // before a root is set.
        ScreenTest::SetUp();
        base = recorder("A");
        window->setRootViewController(std::make_shared<ui::NavigationController>(base));
        window->makeKeyAndVisible();
    }
    void turnDevice(ui::DeviceOrientationValue o) { ui::DeviceOrientation::current().setOrientation(o); }
    std::shared_ptr<Recorder> base;
};

TEST_F(OrientationTest, LandscapeOnlyScreenTurnsTheInterfaceWhileShown) {
    auto& app = ui::Application::shared();
    auto player = recorder("P", ui::InterfaceOrientationMaskLandscape);
    base->presentModalViewController(player, true);
    settle();
    EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(app.statusBarFrame(), (gfx::Rect{300, 0, 20, 568})) << "the bar runs down the turned top edge";
    auto view = player->view();
    EXPECT_EQ(view->bounds(), (gfx::Rect{0, 0, 568, 320}));
    // The quarter turn swaps the sides: bounds of 568 by 320 fill a frame of 320 by 568 in the
    // window.
    EXPECT_TRUE(sameRect(view->frame(), {0, 0, 320, 568}));
    // The screen's own top-left corner lands at the window's top-right corner.
    gfx::Point corner = view->convertPoint({0, 0}, nullptr);
    EXPECT_NEAR(corner.x, 320, 1e-9);
    EXPECT_NEAR(corner.y, 0, 1e-9);

    // Device and interface name the landscape sides the other way round, so LandscapeRight on the
    // device gives LandscapeLeft on the interface.
    turnDevice(ui::DeviceOrientationValue::LandscapeRight);
    EXPECT_EQ(player->interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::LandscapeLeft);
    turnDevice(ui::DeviceOrientationValue::Portrait);
    EXPECT_EQ(player->interfaceOrientation(), InterfaceOrientation::LandscapeLeft) << "portrait is not offered";

    player->dismissModalViewControllerAnimated(true);
    settle();
    EXPECT_EQ(app.statusBarOrientation(), InterfaceOrientation::Portrait);
    EXPECT_TRUE(sameRect(base->view()->convertRect(base->view()->bounds(), nullptr), {0, 0, 320, 568}));
    EXPECT_TRUE(base->view()->transform().isIdentity());
}

TEST_F(OrientationTest, PortraitScreensStayPutWhenTheDeviceTurns) {
    // No mask is passed, so this screen supports portrait only and the turn below must leave it
    // alone.
    auto settings = recorder("S");
    base->presentModalViewController(settings, false);
    turnDevice(ui::DeviceOrientationValue::LandscapeLeft);
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), InterfaceOrientation::Portrait);
    EXPECT_TRUE(settings->view()->transform().isIdentity());
}

}  // namespace
}  // namespace screens
