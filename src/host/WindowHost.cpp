#include "host/WindowHost.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "host/Compositor.h"
#include "host/HostInput.h"
#include "host/WindowGeometry.h"
#include "sys/Clock.h"
#include "sys/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/DeviceOrientation.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace host {

namespace {
constexpr double kFrameInterval = 1.0 / 60;
constexpr double kWheelDragPoints = 40;   // one wheel notch drags this far
constexpr int kWheelSteps = 6;

// Owns the SDL objects and frees them in reverse order of creation, since the texture belongs to
// the renderer and the renderer to the window. The null checks let run() return early with only
// some of them made.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~SdlSession() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// The window shows the phone the way its user holds it: turned when the interface is landscape.
ui::InterfaceOrientation shownOrientation() { return ui::Application::shared().statusBarOrientation(); }

// A point of the desktop window (in its own points) on the phone's portrait screen.
gfx::Point toPoints(SDL_Window* window, int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return WindowGeometry::toScreen({double(x), double(y)}, {double(w), double(h)},
                                    ui::Screen::mainScreen().bounds().size, shownOrientation());
}

// The caller keeps the last orientation in shown, so the window is resized on a change and not on
// every pass.
void fitWindow(SDL_Window* window, ui::InterfaceOrientation& shown) {
    auto o = shownOrientation();
    if (o == shown) return;
    shown = o;
    gfx::Size size = WindowGeometry::windowSize(ui::Screen::mainScreen().bounds().size, o);
    SDL_SetWindowSize(window, int(size.width), int(size.height));
}

void present(SdlSession& s) {
    auto frame = Compositor::frame();
    // The texture is made from the first frame's pixel size and reused for later frames. If
    // creation fails, nothing is drawn and the next call tries again.
    if (!s.texture) {
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      frame.pixelWidth(), frame.pixelHeight());
        if (!s.texture) return;
        // The frame replaces what is below it, so its alpha values play no part.
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(s.texture, nullptr, frame.data(), frame.strideBytes());
    SDL_RenderClear(s.renderer);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
    // The target is sized before turning, so in landscape it takes the portrait shape around the
    // window's centre. For an output of 1136 x 640 it is 640 x 1136 at (248, -248), which a
    // quarter turn makes cover the window exactly.
    auto o = shownOrientation();
    // The portrait picture, turned about its centre to fill the window as the user holds the phone.
    SDL_Rect dst = ui::isLandscape(o) ? SDL_Rect{(ow - oh) / 2, (oh - ow) / 2, oh, ow} : SDL_Rect{0, 0, ow, oh};
    SDL_RenderCopyEx(s.renderer, s.texture, nullptr, &dst, WindowGeometry::pictureAngle(o), nullptr, SDL_FLIP_NONE);
    SDL_RenderPresent(s.renderer);
}

void wheelDrag(HostInput& input, gfx::Point at, double dy) {
    input.touchDown(at);
    for (int i = 1; i <= kWheelSteps; ++i) {
        sys::RunLoop::main().runUntil([] { return false; }, kFrameInterval / 2);
        input.touchMoved({at.x, at.y + dy * i / kWheelSteps});
    }
    input.touchUp({at.x, at.y + dy});
}

// The desktop's screen saver stands for the phone's dimming: allowed, and held off only while the
// program asks (the live picture plays). SDL would otherwise hold it off for as long as the
// window is open.
void followIdleTimer(bool& heldOff) {
    bool hold = ui::Application::shared().idleTimerDisabled();
    if (hold == heldOff) return;
    heldOff = hold;
    if (hold) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

}  // namespace

std::string WindowHost::keyHelp() {
    return "Keys of the window:\n"
           "  F1 / F2 / F3   network none / cellular / Wi-Fi\n"
           "  F5             turn the phone (portrait <-> landscape)\n"
           "  F6 / F7        send the program to the background / bring it back\n"
           "  Return, Backspace and typed text go to the field being edited\n"
           "  mouse: the finger; wheel: a short drag\n";
}

int WindowHost::run(std::shared_ptr<ui::ApplicationDelegate> delegate) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // With no X or Wayland display SDL either fails or falls back to a driver that shows nothing;
    // the program would then run on unseen. Say how to run without a window instead. Without a
    // display named (or a driver asked for) SDL is not even tried: its Wayland probe would print a
    // line of its own.
    bool named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    bool started = named && SDL_Init(SDL_INIT_VIDEO) == 0;
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        // A display that was named but refused us is worth its reason.
        std::string why = named && !started ? std::string(" (") + SDL_GetError() + ")" : "";
        std::cerr << "orvaline: no display found" << why
                  << "; to run without a window: orvaline --headless --tour FILE --out DIR (or make tour)\n";
        SDL_Quit();
        return kNoDisplay;
    }
    SdlSession s;
    auto& screen = ui::Screen::mainScreen();
    gfx::Rect bounds = screen.bounds();
    s.window = SDL_CreateWindow("Orvaline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(bounds.width()),
                                int(bounds.height()), SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        std::cerr << "orvaline: cannot open a window (" << SDL_GetError() << ")\n";
        return 1;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) {
        std::cerr << "orvaline: cannot draw into the window (" << SDL_GetError() << ")\n";
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_StartTextInput();

    auto& loop = sys::RunLoop::main();
    loop.setClock(std::make_shared<sys::SteadyClock>());
    ui::Image::setScreenScale(screen.scale());
    bool dirty = true;
    ui::View::setDisplayRequestHandler([&dirty] { dirty = true; });
    ui::Application::shared().launch(std::move(delegate));

    HostInput input;
    auto shown = ui::InterfaceOrientation::Portrait;
    bool running = true;
    bool screenSaverHeldOff = false;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) input.touchDown(toPoints(s.window, e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (input.touching()) input.touchMoved(toPoints(s.window, e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) input.touchUp(toPoints(s.window, e.button.x, e.button.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    if (input.touching()) break;
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    wheelDrag(input, toPoints(s.window, mx, my), e.wheel.y * kWheelDragPoints);
                    break;
                }
                case SDL_TEXTINPUT: input.insertText(e.text.text); break;
                case SDL_KEYDOWN:
                    switch (e.key.keysym.sym) {
                        case SDLK_RETURN:
                        case SDLK_KP_ENTER: input.pressReturn(); break;
                        case SDLK_BACKSPACE: input.pressBackspace(); break;
                        case SDLK_F1: HostInput::setNetwork("none"); break;
                        case SDLK_F2: HostInput::setNetwork("cellular"); break;
                        case SDLK_F3: HostInput::setNetwork("wifi"); break;
                        case SDLK_F5: HostInput::toggleRotation(); break;
                        case SDLK_F6: HostInput::enterBackground(); break;
                        case SDLK_F7: HostInput::enterForeground(); break;
                        default: break;
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty = true;
                    break;
                default: break;
            }
        }
        loop.runOnce(kFrameInterval);
        followIdleTimer(screenSaverHeldOff);
        auto before = shown;
        fitWindow(s.window, shown);
        if (before != shown) dirty = true;
        if (dirty || ui::Animation::anyRunning()) {
            dirty = false;
            present(s);
        }
    }
    ui::View::setDisplayRequestHandler({});
    SDL_StopTextInput();
    if (auto* d = ui::Application::shared().delegate()) d->applicationWillTerminate(ui::Application::shared());
    return 0;
}

}  // namespace host
