/*
 * Checks removal of window overlays by tag, and the screen sizes that a setting selects. The
 * overlay test uses the window fixture; the screen test needs none, but it swaps the shared main
 * screen and has to put it back before it ends.
 */
#include "ScreenFixture.h"
#include "ui/View.h"

namespace screens {
namespace {

class WindowTest : public ScreenTest {};

TEST_F(WindowTest, OverlayRemovalTakesEveryViewWithTheTag) {
    auto root = recorder("A");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    ASSERT_EQ(ui::Application::shared().windows().front().get(), window.get());
    auto other = std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 10});
    other->setTag(7);
    // Two overlays share the tag, so a removal that stopped at the first match would fail.
    for (int i = 0; i < 2; ++i) {
        auto overlay = std::make_shared<ui::View>(window->bounds());
        overlay->setTag(10000);
        window->addSubview(overlay);
    }
    // This view has the same tag but sits one level down, inside the root screen's view, where the
    // removal must not reach.
    root->view()->addSubview(std::make_shared<ui::View>());
    root->view()->subviews().back()->setTag(10000);
    window->addSubview(other);
    EXPECT_TRUE(window->hasSubviewWithTag(10000));
    window->removeSubviewsWithTag(10000);
    EXPECT_FALSE(window->hasSubviewWithTag(10000));
    EXPECT_EQ(window->subviews().size(), 2u) << "the root screen and the untagged view stay";
    EXPECT_NE(root->view()->viewWithTag(10000), nullptr) << "only views added straight to the window are overlays";
}

TEST(ScreenModes, TallAndShortScreensFromTheSetting) {
    struct Case {
        const char* setting;
        double height;
        gfx::Size mode;
    };
    // A mode is in pixels and the bounds are in points at scale 2, so 320 by 568 goes with 640 by
    // 1136, and 320 by 480 with 640 by 960.
    const Case cases[] = {{"4", 568, {640, 1136}}, {"3.5", 480, {640, 960}}, {"", 568, {640, 1136}}};
    for (const auto& c : cases) {
        auto screen = ui::Screen::fromSetting(c.setting);
        EXPECT_EQ(screen->bounds(), (gfx::Rect{0, 0, 320, c.height})) << c.setting;
        EXPECT_EQ(screen->scale(), 2);
        ASSERT_TRUE(screen->currentMode().has_value());
        EXPECT_EQ(*screen->currentMode(), c.mode);
    }
    // A screen without a mode and at scale 1 can stand in for the main one.
    ui::Screen::setMainScreen(std::make_shared<ui::Screen>(gfx::Size{320, 480}, 1.0, std::nullopt));
    EXPECT_FALSE(ui::Screen::mainScreen().currentMode().has_value());
    EXPECT_EQ(ui::Screen::mainScreen().scale(), 1);
    ui::Screen::setMainScreen(nullptr);
    EXPECT_EQ(ui::Screen::mainScreen().bounds().height(), 568);
}

}  // namespace
}  // namespace screens
