#pragma once
#include <memory>
#include <string>

#include "host/TourPlayer.h"

namespace ui {
class ApplicationDelegate;
}

namespace host {

// Runs the program without a display: arms the tour's leading faults, launches the delegate,
// plays the rest of the tour, and ends. The main loop runs on the steady clock.
class HeadlessHost {
public:
    // Returns the process exit code: 0 when every command held, 1 otherwise (the reason goes to
    // standard error).
    static int run(std::shared_ptr<ui::ApplicationDelegate> delegate, const std::string& tourPath,
                   const std::string& outDir);
    // The same, returning the result (tests).
    static TourResult play(std::shared_ptr<ui::ApplicationDelegate> delegate, const std::string& tourPath,
                           const std::string& outDir);
};

}  // namespace host
