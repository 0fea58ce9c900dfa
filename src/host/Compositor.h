#pragma once
#include "gfx/Surface.h"

namespace ui {
class Window;
}

namespace host {

// One frame of what the phone shows: the key window, then the status bar over it, at the
// main screen's scale.
class Compositor {
public:
    static gfx::Surface frame();
    static gfx::Surface frame(ui::Window& window, double scale);
};

}  // namespace host
