#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sys/Device.h"

namespace sys {

class RunLoop;

// Watches whether the network can be reached. A screen owns a monitor, starts its notifier and
// observes kChangedNotification with the monitor as sender; the notification is posted on the run
// loop that started the notifier, once for each change of that monitor's status.
//
// Status: 0 not reachable, 1 only through a cellular modem, 2 otherwise. Linux has no single
// "Wi-Fi or not" answer, so 2 means "reachable without a cellular link": wireless, wired and
// anything else with a default route. The app only needs that distinction, as cellular is the
// connection the user pays for.
//
// The status can be pinned: setOverride() first (hosts and tours), then the "network" setting
// (none, cellular, wifi), then what the system says. A pinned status never reads the system.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    static constexpr const char* kChangedNotification = "kNetworkReachabilityChangedNotification";

    // The general internet connection: some interface that carries the default route.
    static std::shared_ptr<Reachability> forInternet();
    // The local wireless network only: 2 when a wireless interface is up with an IPv4 address
    // (pinned to "wifi": 2), else 0.
    static std::shared_ptr<Reachability> forLocalWiFi();
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    bool startNotifier();   // true when changes will be noticed (a pin, or the kernel's events)
    void stopNotifier();
    int currentStatus() const;

    // 0, 1 or 2 pins the status of every monitor; none unpins it. Each started monitor whose
    // status changes by it posts its notification on its run loop.
    static void setOverride(std::optional<int> status);

    // How the system's facts become a status.
    static int internetStatus(const std::vector<Device::NetworkInterface>& interfaces,
                              const std::set<std::string>& defaultRouteInterfaces);
    static int localWiFiStatus(const std::vector<Device::NetworkInterface>& interfaces);
    // The interfaces with a default route, from the kernel's IPv4 and IPv6 route tables in the
    // text form of /proc/net/route and /proc/net/ipv6_route.
    static std::set<std::string> defaultRouteInterfaces(const std::string& ipv4Table, const std::string& ipv6Table);

private:
    enum class Kind { Internet, LocalWiFi };
    explicit Reachability(Kind kind) : kind_(kind) {}
    static void notifyStarted();   // any thread: each started monitor checks on its own loop
    void statusMayHaveChanged();   // on the notifier's run loop

    Kind kind_;
    RunLoop* loop_ = nullptr;
    bool started_ = false;
    int lastStatus_ = 0;
};

}  // namespace sys
