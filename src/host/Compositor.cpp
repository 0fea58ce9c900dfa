/*
 * Draws live views into a new surface that is first cleared to black, so whatever they leave
 * unpainted shows as black. The surface takes its size from the main screen, not from the window.
 */
#include "host/Compositor.h"

#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "ui/Window.h"

namespace host {

gfx::Surface Compositor::frame() {
    auto& screen = ui::Screen::mainScreen();
    if (auto* window = ui::Application::shared().keyWindow()) return frame(*window, screen.scale());
    // Without a key window the frame is plain black, with no status bar.
    gfx::Surface surface(screen.bounds().size, screen.scale());
    surface.clear(gfx::Color::black());
    return surface;
}

gfx::Surface Compositor::frame(ui::Window& window, double scale) {
    gfx::Surface surface(ui::Screen::mainScreen().bounds().size, scale);
    surface.clear(gfx::Color::black());
    ui::Renderer::render(window, surface);
    auto& app = ui::Application::shared();
    if (!app.statusBarHidden()) ui::Renderer::render(app.statusBar(), surface);
    return surface;
}

}  // namespace host
