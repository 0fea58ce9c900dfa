/*
 * Plays a tour against the program without a display and turns the outcome into an exit code.
 * play() sets the clock, the screen scale and the URL handler before it launches the delegate, so
 * they already hold during launch; run() only reports the result.
 */
#include "host/HeadlessHost.h"

#include <iostream>

#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Screen.h"

namespace host {

TourResult HeadlessHost::play(std::shared_ptr<ui::ApplicationDelegate> delegate, const std::string& tourPath,
                              const std::string& outDir) {
    // Both arguments are checked before any shared object is changed.
    if (tourPath.empty()) return {false, "headless runs need --tour FILE"};
    if (outDir.empty()) return {false, "headless runs need --out DIR"};
    auto& loop = sys::RunLoop::main();
    loop.setClock(std::make_shared<sys::SteadyClock>());
    ui::Image::setScreenScale(ui::Screen::mainScreen().scale());
    TourPlayer player(outDir);
    auto& app = ui::Application::shared();
    // A run without a display leaves the desktop alone: what the program opens is only noted.
    app.setURLHandler([&player](const std::string& url) {
        player.note("open URL " + url);
        return true;
    });
    app.launch(std::move(delegate));
    // Lets the work queued by the launch finish before the first tour command.
    loop.runUntilIdle();
    auto result = player.play(tourPath);
    // The handler refers to the local player, while the application is shared and outlives this
    // call, so it is removed before returning.
    app.setURLHandler({});
    return result;
}

int HeadlessHost::run(std::shared_ptr<ui::ApplicationDelegate> delegate, const std::string& tourPath,
                      const std::string& outDir) {
    auto result = play(std::move(delegate), tourPath, outDir);
    if (!result.ok) {
        std::cerr << "orvaline: tour failed: " << result.message << "\n";
        return 1;
    }
    std::cerr << "orvaline: tour passed; screenshots and log in " << outDir << "\n";
    return 0;
}

}  // namespace host
