/*
 * Runs the library screen through a scripted tour in a headless app, with its data served by a
 * demo service inside the test process. The service has to be started first, because its addresses
 * go into the shared settings before the app launches and the screen begins to load. Afterwards
 * the test checks that the shots were written, and reads the final list from the screen object
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Service.h"
#include "app/library/ChannelListViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "host/HeadlessHost.h"
#include "sys/Files.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// The library as the menu opens it: a new stack rooted at the screen, titled by the menu.
class Delegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        screen = std::make_shared<orv::ChannelListViewController>();
        // Media type and title are in place before the window is shown, so the first load and the
        // first picture already use them.
        screen->setMediaType(0);
        screen->setTitle("TivoraOrvaline视频");
        window->setRootViewController(orv::TivoraNavgationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<orv::ChannelListViewController> screen;
};

TEST(LibraryTour, ListDropDownsPagingPlayerAndFilterPanel) {
    demo::Service service;
    auto error = service.start();
    ASSERT_FALSE(error) << *error;
    sys::Settings::shared().set("rest-host", service.restBase());
    sys::Settings::shared().set("list-host", service.listBase());
    // The override is shared by the whole process, so it is lifted at the end to keep it from
    // reaching later tests.
    sys::Reachability::setOverride(2);

    std::string tour = std::string(ORV_SOURCE_DIR) + "/tests/tour/tours/library-screen.tour";
    // Kept with the build so the pictures can be looked at after the run.
    std::string out = std::string(ORV_BINARY_DIR) + "/test-artefacts/tour_library";
    sys::Files::makeDirectories(out);
    auto delegate = std::make_shared<Delegate>();
    auto result = host::HeadlessHost::play(delegate, tour, out);
    ASSERT_TRUE(result.ok) << result.message;
    for (const char* shot : {"list.png", "order-dropdown.png", "history-dropdown.png", "pull-to-refresh.png", "load-more.png",
                             "last-page.png", "player-landscape.png", "list-again.png", "filter-panel.png",
                             "empty-result.png"}) {
        auto png = sys::Files::read(out + "/" + shot);
        ASSERT_TRUE(png) << shot;
        // A size floor catches an empty or cut-off file; what the picture shows is not compared.
        EXPECT_GT(png->size(), 1000u) << shot;
    }
    // The delegate still holds the screen after the tour, which lets the test read the list left
    // by the last filter.
    EXPECT_EQ(delegate->screen->mediaListArray().size(), 0u) << "网球 with 本地 lists nothing";
    sys::Reachability::setOverride(std::nullopt);
}

}  // namespace
