#include "ScreenFixture.h"
#include "host/WindowGeometry.h"
#include "ui/View.h"

namespace screens {
namespace {

using ui::InterfaceOrientation;

// The desktop window shows a turned interface upright, so a point the user clicks at (x, y) of
// the window must be the point (x, y) of the turned screen's own view.
TEST_F(ScreenTest, DesktopClicksLandWhereTheTurnedScreenShowsThem) {
    gfx::Size screen = window->bounds().size;
    for (auto o : {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeRight,
                   InterfaceOrientation::LandscapeLeft}) {
        auto view = std::make_shared<ui::View>();
        window->placeFullScreen(*view, o);
        window->addSubview(view);
        gfx::Size shown = host::WindowGeometry::windowSize(screen, o);
        EXPECT_EQ(shown, view->bounds().size);
        // The desktop window is twice as large in its own pixels; the mapping scales back.
        gfx::Size desktop{shown.width * 2, shown.height * 2};
        for (gfx::Point p : {gfx::Point{0, 0}, gfx::Point{10, 30}, gfx::Point{shown.width - 1, shown.height - 5}}) {
            gfx::Point clicked = host::WindowGeometry::toScreen({p.x * 2, p.y * 2}, desktop, screen, o);
            gfx::Point expected = view->convertPoint(p, nullptr);
            EXPECT_NEAR(clicked.x, expected.x, 1e-6) << int(o) << " at " << p.x << "," << p.y;
            EXPECT_NEAR(clicked.y, expected.y, 1e-6) << int(o) << " at " << p.x << "," << p.y;
        }
        view->removeFromSuperview();
    }
}

}  // namespace
}  // namespace screens
