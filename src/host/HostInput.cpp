/*
 * Routes input to the app's shared objects. A touch is assigned on touchDown either to the status
 * bar or to the key window's event dispatcher, and stays on that path until touchUp, wherever it
 * moves. Text goes to the current first responder and is dropped if there is none.
 */
#include "host/HostInput.h"

#include <cmath>

#include "sys/Reachability.h"
#include "ui/Application.h"
#include "ui/DeviceOrientation.h"
#include "ui/EventDispatcher.h"
#include "ui/Responder.h"
#include "ui/Window.h"

namespace host {

namespace {
constexpr double kStatusTapSlop = 10;   // points a status-bar tap may wander
}

HostInput::HostInput() = default;
HostInput::~HostInput() = default;

ui::EventDispatcher* HostInput::dispatcherFor(ui::Window* window) {
    if (!window) return nullptr;
    // The dispatcher is kept between events, so down, move and up of one touch reach the same
    // object. A different key window replaces it.
    if (!dispatcher_ || dispatcherWindow_ != window) {
        dispatcher_ = std::make_unique<ui::EventDispatcher>(
            std::static_pointer_cast<ui::View>(window->shared_from_this()));
        dispatcherWindow_ = window;
    }
    return dispatcher_.get();
}

void HostInput::touchDown(gfx::Point point) {
    auto& app = ui::Application::shared();
    touching_ = true;
    downPoint_ = point;
    onStatusBar_ = app.statusBarFrame().contains(point);
    if (onStatusBar_) return;
    // One finger is tracked at a time, under the fixed touch id 1.
    if (auto* d = dispatcherFor(app.keyWindow())) d->touchDown(1, point);
}

void HostInput::touchMoved(gfx::Point point) {
    // Movement with no finger down is ignored, and a touch that began on the status bar is never
    // passed to the window.
    if (!touching_ || onStatusBar_) return;
    if (auto* d = dispatcherFor(ui::Application::shared().keyWindow())) d->touchMoved(1, point);
}

void HostInput::touchUp(gfx::Point point) {
    if (!touching_) return;
    touching_ = false;
    if (onStatusBar_) {
        onStatusBar_ = false;
        // Only the distance between start and end counts. From (100, 5) to (106, 13) is exactly 10
        // and still a tap; ending at (110, 10) is about 11.2 and does nothing.
        if (std::hypot(point.x - downPoint_.x, point.y - downPoint_.y) <= kStatusTapSlop) {
            ui::Application::shared().statusBarTapped();
        }
        return;
    }
    if (auto* d = dispatcherFor(ui::Application::shared().keyWindow())) d->touchUp(1, point);
}

void HostInput::insertText(const std::string& text) {
    if (auto responder = ui::Responder::firstResponder()) responder->insertText(text);
}

void HostInput::pressReturn() { insertText("\n"); }

void HostInput::pressBackspace() {
    if (auto responder = ui::Responder::firstResponder()) responder->deleteBackward();
}

bool HostInput::setNetwork(const std::string& name) {
    // Assigned by each accepted name; an unknown name returns before the override is touched.
    int status;
    if (name == "none") status = 0;
    else if (name == "cellular") status = 1;
    else if (name == "wifi") status = 2;
    else return false;
    sys::Reachability::setOverride(status);
    return true;
}

void HostInput::rotate(bool landscape) {
    // Turning the phone to the left: the orientation the live picture answers with full screen.
    ui::DeviceOrientation::current().setOrientation(landscape ? ui::DeviceOrientationValue::LandscapeLeft
                                                              : ui::DeviceOrientationValue::Portrait);
}

void HostInput::toggleRotation() {
    // Only portrait turns to landscape; any other orientation goes back to portrait.
    rotate(ui::DeviceOrientation::current().orientation() == ui::DeviceOrientationValue::Portrait);
}

void HostInput::enterBackground() { ui::Application::shared().enterBackground(); }
void HostInput::enterForeground() { ui::Application::shared().enterForeground(); }

}  // namespace host
