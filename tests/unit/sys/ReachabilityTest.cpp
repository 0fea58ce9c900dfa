/*
 * Checks how a network status is chosen and how monitors announce its changes. A pinned override
 * wins over the "network" setting, and when neither pins it the status comes from the machine
 * itself. Internet monitors give 0, 1 or 2, local Wi-Fi monitors 0 or 2. Started monitors post
 * from the main run loop, so the tests set a pin, drain the loop and then count posts. The last
 * tests call the static functions with made-up interfaces and kernel tables and need no monitor.
 */
#include <gtest/gtest.h>

#include <map>

#include "sys/NotificationCenter.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"

namespace {

using sys::Reachability;

class ReachabilityTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The override is shared by the process. Clearing it can queue checks on the main loop, so
        // the loop is drained too and none of them runs in the next test.
        Reachability::setOverride(std::nullopt);
        sys::RunLoop::main().runUntilIdle();
    }

    // Counts the change notifications of each monitor, as a screen that observes its own would.
    void observe(const std::shared_ptr<Reachability>& monitor) {
        sys::NotificationCenter::defaultCenter().addObserver(
            observer, Reachability::kChangedNotification, monitor.get(),
            [this, key = monitor.get()](const sys::Notification& note) {
                EXPECT_EQ(note.sender, key);
                ++posts[key];
                // Read inside the callback, so a post sent before the status had changed would be
                // noticed. The cast is valid because the sender is the monitor's own address, the
                // same one used as the key.
                statusAtPost[key] = static_cast<const Reachability*>(note.sender)->currentStatus();
            });
    }

    void settle() { sys::RunLoop::main().runUntilIdle(); }

    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::map<const void*, int> posts;
    std::map<const void*, int> statusAtPost;
};

TEST_F(ReachabilityTest, OverridePostsOncePerChangeWithTheMonitorAsSender) {
    auto internet = Reachability::forInternet();
    auto wifi = Reachability::forLocalWiFi();
    auto idle = Reachability::forInternet();   // never started: never posts
    observe(internet);
    observe(wifi);
    observe(idle);
    EXPECT_TRUE(internet->startNotifier());
    EXPECT_TRUE(wifi->startNotifier());
    EXPECT_EQ(internet->currentStatus(), 2);   // the test environment pins "wifi"
    EXPECT_EQ(wifi->currentStatus(), 2);

    // The two post columns are running totals over the steps, not counts for one step.
    struct Step {
        std::optional<int> pin;
        int internetStatus, wifiStatus, internetPosts, wifiPosts;
    };
    // Pin 1 is a status only for the internet monitor; the local one reads it as 0. Going from 2
    // to pin 1 therefore changes both, one post each. Pin 0 then moves only the internet monitor,
    // from 1 to 0, and pin 2 moves both again, which gives the totals 3 and 2.
    const Step steps[] = {
        {1, 1, 0, 1, 1},
        {1, 1, 0, 1, 1},              // the same pin again changes nothing
        {0, 0, 0, 2, 1},              // the local test was already 0
        {2, 2, 2, 3, 2},
        {std::nullopt, 2, 2, 3, 2},   // back to the setting, which also says wifi
        {5, 2, 2, 3, 2},              // not a status: ignored
    };
    for (const auto& s : steps) {
        Reachability::setOverride(s.pin);
        settle();
        EXPECT_EQ(internet->currentStatus(), s.internetStatus);
        EXPECT_EQ(wifi->currentStatus(), s.wifiStatus);
        EXPECT_EQ(posts[internet.get()], s.internetPosts) << "pin " << s.pin.value_or(-1);
        EXPECT_EQ(posts[wifi.get()], s.wifiPosts) << "pin " << s.pin.value_or(-1);
        if (s.internetPosts) {
            EXPECT_EQ(statusAtPost[internet.get()], s.internetStatus);
        }
    }
    EXPECT_EQ(posts[idle.get()], 0);
    // A monitor answers currentStatus without being started; starting it only turns on the posts.
    EXPECT_EQ(idle->currentStatus(), 2);
}

TEST_F(ReachabilityTest, OverrideIsPostedLaterOnTheLoopNotInsideTheCall) {
    auto internet = Reachability::forInternet();
    observe(internet);
    internet->startNotifier();
    Reachability::setOverride(0);
    EXPECT_EQ(posts[internet.get()], 0);
    EXPECT_EQ(internet->currentStatus(), 0);   // the status itself changes at once
    settle();
    EXPECT_EQ(posts[internet.get()], 1);
}

TEST_F(ReachabilityTest, StoppedOrDestroyedMonitorsPostNothing) {
    auto stopped = Reachability::forInternet();
    auto dropped = Reachability::forInternet();
    observe(stopped);
    // A null sender takes the notifications of any monitor. That is needed for the dropped
    // monitor, which no longer exists when the counts are checked.
    sys::NotificationCenter::defaultCenter().addObserver(observer, Reachability::kChangedNotification, nullptr,
                                                        [this](const sys::Notification&) { ++posts[nullptr]; });
    stopped->startNotifier();
    dropped->startNotifier();
    stopped->stopNotifier();
    Reachability::setOverride(1);   // the drop happens while its check is already queued
    dropped.reset();
    settle();
    EXPECT_EQ(posts[nullptr], 0);

    stopped->startNotifier();   // a restarted monitor compares with the status at its start
    // The restart took place under pin 1, so only the step from 1 to 0 is posted. The change from
    // 2 to 1, made while the monitor was stopped, is not made up for.
    Reachability::setOverride(0);
    settle();
    EXPECT_EQ(posts[stopped.get()], 1);
    EXPECT_EQ(posts[nullptr], 1);
}

TEST_F(ReachabilityTest, TheNetworkSettingPinsUnderTheOverride) {
    auto internet = Reachability::forInternet();
    auto wifi = Reachability::forLocalWiFi();
    struct Case {
        const char* setting;
        int internetStatus, wifiStatus;
    };
    const Case cases[] = {{"none", 0, 0}, {"cellular", 1, 0}, {"wifi", 2, 2}};
    for (const auto& c : cases) {
        sys::Settings::shared().set("network", c.setting);
        EXPECT_EQ(internet->currentStatus(), c.internetStatus) << c.setting;
        EXPECT_EQ(wifi->currentStatus(), c.wifiStatus) << c.setting;
        // The override gives 2 even where the setting says "none". It is cleared again before the
        // next row, or it would hide that row's setting.
        Reachability::setOverride(2);
        EXPECT_EQ(internet->currentStatus(), 2) << c.setting;
        Reachability::setOverride(std::nullopt);
    }
    // TearDown clears only the override, so the shared setting is put back to the test
    // environment's value here.
    sys::Settings::shared().set("network", "wifi");
}

TEST_F(ReachabilityTest, UnpinnedStatusComesFromThisMachine) {
    sys::Settings::shared().set("network", "");
    auto internet = Reachability::forInternet();
    auto wifi = Reachability::forLocalWiFi();
    EXPECT_TRUE(internet->startNotifier());   // the kernel's route events can be watched here
    wifi->startNotifier();
    // The result depends on the machine that runs the test, so only the possible values can be
    // checked.
    int status = internet->currentStatus();
    EXPECT_GE(status, 0);
    EXPECT_LE(status, 2);
    EXPECT_TRUE(wifi->currentStatus() == 0 || wifi->currentStatus() == 2);
    internet->stopNotifier();
    wifi->stopNotifier();
    internet->startNotifier();   // the watcher starts again after the last monitor stopped
    // This monitor goes while still started, without a call to stopNotifier.
    internet.reset();
    sys::Settings::shared().set("network", "wifi");
}

sys::Device::NetworkInterface link(const char* name, bool up, bool wireless, bool cellular, bool ipv4) {
    sys::Device::NetworkInterface i;
    i.name = name;
    i.up = up;
    i.wireless = wireless;
    i.cellular = cellular;
    i.hasIPv4 = ipv4;
    return i;
}

TEST(ReachabilityKindsTest, InterfaceKindsAndDefaultRoutesGiveTheStatus) {
    const auto wlan = link("wlan0", true, true, false, true);
    const auto wlanDown = link("wlan0", false, true, false, true);
    const auto wlanNoAddress = link("wlan0", true, true, false, false);
    const auto eth = link("eth0", true, false, false, true);
    const auto wwan = link("wwan0", true, false, true, true);
    struct Case {
        const char* what;
        std::vector<sys::Device::NetworkInterface> interfaces;
        std::set<std::string> routes;
        int internet, localWiFi;
    };
    // For the internet status an interface must be up and also named among the default routes: a
    // modem then gives 1, a wired or wireless one 2, and the higher value wins. The local status
    // ignores routes and wants a wireless interface that is up and has an IPv4 address. So an idle
    // wireless beside a routed modem gives 1 and 2.
    const Case cases[] = {
        {"nothing", {}, {}, 0, 0},
        {"wireless with route", {wlan}, {"wlan0"}, 2, 2},
        {"wireless without route", {wlan}, {}, 0, 2},
        {"wireless down", {wlanDown}, {"wlan0"}, 0, 0},
        {"wireless without address", {wlanNoAddress}, {}, 0, 0},
        {"modem only", {wwan}, {"wwan0"}, 1, 0},
        {"modem and wireless", {wwan, wlan}, {"wwan0", "wlan0"}, 2, 2},
        {"modem route, wireless idle", {wlan, wwan}, {"wwan0"}, 1, 2},
        {"wired", {eth}, {"eth0"}, 2, 0},
        {"route on a missing interface", {eth}, {"tun0"}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reachability::internetStatus(c.interfaces, c.routes), c.internet) << c.what;
        EXPECT_EQ(Reachability::localWiFiStatus(c.interfaces), c.localWiFi) << c.what;
    }
}

TEST(ReachabilityKindsTest, DefaultRoutesFromTheKernelTables) {
    // A default route has an all-zero destination and mask. The flags are hexadecimal: 0003 is up
    // plus gateway, so eth0 counts; 0201 is up but also carries the reject bit 0200; 0000 lacks
    // the up bit.
    const std::string v4 =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "wwan0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"   // unreachable
        "usb0\t00000000\t00000000\t0000\t0\t0\t0\t00000000\t0\t0\t0\n";   // not up
    // The second column is the prefix length in hexadecimal, 00 for a default route, and the one
    // before the name holds the flags. The eth1 line has prefix 40 and is an ordinary network. The
    // lo line has prefix 00, but its flags 00200200 carry the reject bit and not the up bit, so
    // only wlan0 remains.
    const std::string v6 =
        "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth1\n"
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fd000000000000000000000000000001 00000400 00000002 00000000 00000003    wlan0\n"
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    EXPECT_EQ(Reachability::defaultRouteInterfaces(v4, v6), (std::set<std::string>{"eth0", "wlan0"}));
    // Lines with too few columns are skipped instead of failing the whole table.
    EXPECT_TRUE(Reachability::defaultRouteInterfaces("", "garbage\n1 2 3\n").empty());
}

TEST(ReachabilityKindsTest, CellularInterfaceKinds) {
    struct Case {
        const char* name;
        int type;
        const char* deviceType;
        bool cellular;
    };
    // The interface type alone cannot decide: usb0 and eth0 share type 1, and mbim0 and tun0 share
    // 65534, yet the answers differ.
    const Case cases[] = {
        {"wwan0", 65534, "", true}, {"ppp0", 512, "", true},  {"rmnet_data0", 519, "", true},
        {"usb0", 1, "", true},      {"mbim0", 65534, "wwan", true}, {"modem", 512, "", true},
        {"eth0", 1, "", false},     {"enp3s0", 1, "", false}, {"tun0", 65534, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::Device::looksCellular(c.name, c.type, c.deviceType), c.cellular) << c.name;
}

}  // namespace
