/*
 * Renders a window holding a navigation controller to an offscreen surface and reads single pixels
 * back, to see how far the bar's background image reaches. Each case gives the bar a red image and
 * the screen a blue background, lays the content out, then draws over black. Points at heights 10,
 * 40 and 70 sample the status area, the bar and the content.
 */
#include "ScreenFixture.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "ui/Image.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"
#include "ui/View.h"

namespace screens {
namespace {

std::shared_ptr<ui::Image> solid(gfx::Size size, gfx::Color color) {
    gfx::Surface surface(size, 2);
    surface.clear(color);
    return std::make_shared<ui::Image>(surface.image());
}

// A bar background as tall as bar and status bar together shows under the status bar too; a
// bar-high one leaves the status area to what lies beneath.
TEST_F(ScreenTest, BarBackgroundReachesUnderTheStatusBarWhenItIsTallEnough) {
    struct Case {
        double imageHeight;
        bool redUnderStatusBar;
    };
    // The status area is 20 points high and the bar 44, so an image of 64 covers both, while one
    // of 44 covers only the strip from 20 to 64.
    const Case cases[] = {{64, true}, {44, false}};
    for (const auto& c : cases) {
        auto screen = recorder("A");
        auto nav = std::make_shared<ui::NavigationController>(screen);
        nav->navigationBar().setBackgroundImage(solid({320, c.imageHeight}, gfx::Color::rgb(255, 0, 0)));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        screen->view()->setBackgroundColor(gfx::Color::rgb(0, 0, 255));
        screen->setEdgesForExtendedLayout(ui::RectEdgeNone);
        // The edges change after the window is already visible, so the content is laid out again
        // before drawing.
        nav->layoutContent();
        gfx::Surface frame(window->bounds().size, 2);
        frame.clear(gfx::Color::black());
        ui::Renderer::render(*window, frame);
        auto under = frame.colorAtPoint({160, 10});
        EXPECT_EQ(under.r > 0.9, c.redUnderStatusBar) << c.imageHeight;
        auto bar = frame.colorAtPoint({160, 40});
        EXPECT_GT(bar.r, 0.9) << c.imageHeight;
        auto content = frame.colorAtPoint({160, 70});
        EXPECT_GT(content.b, 0.9) << "the content starts below the bar";
        EXPECT_LT(content.r, 0.1);
    }
}

}  // namespace
}  // namespace screens
