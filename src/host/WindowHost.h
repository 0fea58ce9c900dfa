#pragma once
#include <memory>
#include <string>

namespace ui {
class ApplicationDelegate;
}

namespace host {

// Runs the program in a desktop window of the phone's size in points, drawn at the screen's
// scale. The mouse is the finger, the wheel a short drag, typed and input-method text goes to the
// first responder, and function keys work the phone's switches (see keyHelp()).
class WindowHost {
public:
    static constexpr int kNoDisplay = 2;   // the exit code when no visible window can open

    // Returns the exit code; fails cleanly when no display can be opened.
    static int run(std::shared_ptr<ui::ApplicationDelegate> delegate);
    static std::string keyHelp();
};

}  // namespace host
