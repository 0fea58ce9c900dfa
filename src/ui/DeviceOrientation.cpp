/*
 * Holds the shared device orientation, announces its changes, and maps device orientations to
 * interface orientations and those to rotation angles.
 */
#include "ui/DeviceOrientation.h"

#include <numbers>

#include "sys/NotificationCenter.h"

namespace ui {

double rotationAngle(InterfaceOrientation o) {
    switch (o) {
        // This case pairs with a device turned to the left: the content turns a quarter clockwise
        // to stay upright.
        case InterfaceOrientation::LandscapeRight: return std::numbers::pi / 2;
        case InterfaceOrientation::LandscapeLeft: return -std::numbers::pi / 2;
        case InterfaceOrientation::PortraitUpsideDown: return std::numbers::pi;
        case InterfaceOrientation::Portrait: break;
    }
    return 0;
}

DeviceOrientation& DeviceOrientation::current() {
    static DeviceOrientation device;
    return device;
}

void DeviceOrientation::setOrientation(DeviceOrientationValue orientation) {
    if (orientation == orientation_) return;
    // Stored before posting, so observers that read orientation() get the new value.
    orientation_ = orientation;
    sys::NotificationCenter::defaultCenter().post(didChangeNotification, this);
}

bool DeviceOrientation::interfaceOrientationFor(DeviceOrientationValue device, InterfaceOrientation& out) {
    switch (device) {
        case DeviceOrientationValue::Portrait: out = InterfaceOrientation::Portrait; return true;
        case DeviceOrientationValue::PortraitUpsideDown: out = InterfaceOrientation::PortraitUpsideDown; return true;
        case DeviceOrientationValue::LandscapeLeft: out = InterfaceOrientation::LandscapeRight; return true;
        case DeviceOrientationValue::LandscapeRight: out = InterfaceOrientation::LandscapeLeft; return true;
        // Unknown, face up and face down have no match; out keeps the caller's value.
        default: return false;
    }
}

}  // namespace ui
