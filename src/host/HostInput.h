#pragma once
#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace ui {
class EventDispatcher;
class Window;
}  // namespace ui

namespace host {

// What both hosts do with the user's input: fingers on the key window (or on the status bar),
// keyboard text for the first responder, and the phone's switches (network, turning, background).
class HostInput {
public:
    HostInput();
    ~HostInput();

    void touchDown(gfx::Point point);
    void touchMoved(gfx::Point point);
    void touchUp(gfx::Point point);
    bool touching() const { return touching_; }

    // Text typed or committed by an input method, and the two editing keys.
    void insertText(const std::string& text);
    void pressReturn();
    void pressBackspace();

    // network: "none", "cellular" or "wifi"; false for anything else.
    static bool setNetwork(const std::string& name);
    static void rotate(bool landscape);
    static void toggleRotation();
    static void enterBackground();
    static void enterForeground();

private:
    ui::EventDispatcher* dispatcherFor(ui::Window* window);

    std::unique_ptr<ui::EventDispatcher> dispatcher_;
    ui::Window* dispatcherWindow_ = nullptr;
    bool touching_ = false;
    bool onStatusBar_ = false;
    gfx::Point downPoint_;
};

}  // namespace host
