#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sys {

// Facts about the machine the program runs on, in the terms the statistics reports, the push
// registration and the request headers use. Everything is read fresh on each call.
class Device {
public:
    static std::string systemName();      // "Linux"
    static std::string systemVersion();   // the "system-version" setting ("7.0" unless set)
    // The hardware's product name from the firmware tables (/sys/class/dmi/id/product_name),
    // else "Linux"; printable ASCII only, as it goes into request headers and report URLs.
    static std::string model();
    static std::string machine();         // the machine field of uname, such as "x86_64"
    static std::string name();            // the host name
    // The user's locale as language_TERRITORY ("zh_CN"), from LC_ALL, LC_MESSAGES or LANG;
    // "en_US" when none names one (unset, "C" or "POSIX").
    static std::string localeIdentifier();

    static uint64_t physicalMemory();     // bytes
    struct DiskSpace {
        uint64_t total = 0;
        uint64_t free = 0;                // what an unprivileged process may still use
    };
    static std::optional<DiskSpace> diskSpace(const std::string& path);

    // The wireless interface stands for the phone's built-in Wi-Fi interface: its address is the
    // device's identity in reports. Without a wireless interface both are none.
    static std::optional<std::string> wirelessInterface();   // the first by name
    static std::optional<std::string> macAddress();          // "A1:B2:C3:D4:E5:F6", upper case
    static std::optional<std::string> ipv4Address();         // dotted decimal; the last when several

    struct NetworkInterface {
        std::string name;
        bool up = false;          // administratively up and not reported down by the driver
        bool wireless = false;
        bool cellular = false;    // a mobile-broadband modem or point-to-point link
        bool hasIPv4 = false;
        std::string mac;          // as macAddress(); empty when it has none
    };
    static std::vector<NetworkInterface> networkInterfaces();   // without loopback, by name
    // Mobile-broadband kinds by name (wwan*, ppp*, rmnet*, usb*), link type (point-to-point) or
    // the driver's device type ("wwan").
    static bool looksCellular(const std::string& name, int linkType, const std::string& deviceType);

    // The folder the interfaces are read from (/sys/class/net); tests point it at a fixture.
    static void setNetworkClassFolder(std::string folder);
};

}  // namespace sys
