/*
 * Defines the callbacks through which the application's own code hears of launch, activity changes
 * and remote notifications. Each has a default body that ignores its arguments, so a subclass
 * overrides just what it needs. The Application object is passed in every call, so a delegate need
 * not keep a reference to it.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sys/Json.h"

namespace ui {

// A forward declaration suffices for references and avoids a cycle, since Application.h includes
// this header.
class Application;

// The payload stays empty on an ordinary launch, so test it before reading.
struct LaunchOptions {
    // The payload of the remote notification whose tap launched the program.
    std::optional<sys::Json> remoteNotification;
};

// What the program tells the application's own code, in the order a phone would.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunchingWithOptions(Application& app, const LaunchOptions& options) {
        (void)app, (void)options;
        return true;
    }
    virtual void applicationWillResignActive(Application& app) { (void)app; }
    virtual void applicationDidEnterBackground(Application& app) { (void)app; }
    virtual void applicationWillEnterForeground(Application& app) { (void)app; }
    virtual void applicationDidBecomeActive(Application& app) { (void)app; }
    virtual void applicationWillTerminate(Application& app) { (void)app; }
    // On return from the background this comes after applicationWillEnterForeground() and before
    // applicationDidBecomeActive().
    virtual void applicationDidReceiveRemoteNotification(Application& app, const sys::Json& payload) {
        (void)app, (void)payload;
    }
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application& app,
                                                                             const std::vector<uint8_t>& token) {
        (void)app, (void)token;
    }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application& app,
                                                                             const std::string& error) {
        (void)app, (void)error;
    }
};

}  // namespace ui
