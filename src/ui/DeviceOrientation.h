#pragma once
#include <string>

namespace ui {

// Numbers as the application's screens test them: 1 portrait, 2 upside down, 3 and 4 the two
// landscapes, 5 and 6 face up and down, 0 unknown.
enum class DeviceOrientationValue { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3,
                                    LandscapeRight = 4, FaceUp = 5, FaceDown = 6 };

// Interface orientation 3 (landscape right) is what the device shows when turned to the left.
enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
    InterfaceOrientationMaskLandscapeLeft = 1u << 4,
    InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
    InterfaceOrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
    InterfaceOrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
};

inline unsigned maskFor(InterfaceOrientation o) { return 1u << static_cast<unsigned>(o); }
inline bool isLandscape(InterfaceOrientation o) {
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}
// The turn of the content for an interface orientation, in radians (clockwise on screen).
double rotationAngle(InterfaceOrientation o);

// The physical orientation of the device. The hosts set it (a key, a tour's rotate command); each
// change posts DeviceOrientation::didChangeNotification with the device as sender.
class DeviceOrientation {
public:
    static DeviceOrientation& current();
    static constexpr const char* didChangeNotification = "DeviceOrientationDidChangeNotification";

    DeviceOrientationValue orientation() const { return orientation_; }
    void setOrientation(DeviceOrientationValue orientation);
    // The interface orientation that matches a device orientation, if it has one.
    static bool interfaceOrientationFor(DeviceOrientationValue device, InterfaceOrientation& out);

private:
    DeviceOrientationValue orientation_ = DeviceOrientationValue::Portrait;
};

}  // namespace ui
