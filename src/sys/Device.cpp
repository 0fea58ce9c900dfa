/*
 * Gathers facts about the machine from sysfs, libc calls, the environment and the settings.
 * networkInterfaces() is the centre of the network part: it reads one sysfs folder per interface,
 * joins in the addresses from getifaddrs by name and sorts the list. wirelessInterface() and
 * macAddress() both pick the first wireless entry of that list, so they speak of the same
 * interface while the system stays unchanged. The one piece of shared state is the folder path,
 * guarded by its mutex.
 */
#include "sys/Device.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "sys/Files.h"
#include "sys/Settings.h"

namespace sys {

namespace {

constexpr int kLinkTypePointToPoint = 512;   // ARPHRD_PPP

std::mutex folderMutex;
std::string netFolder = "/sys/class/net";

std::string networkClassFolder() {
    std::lock_guard lock(folderMutex);
    return netFolder;
}

std::string trimmed(std::string text) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
    // base() turns the reverse position into the one just after the last non-space character. Text
    // of spaces alone is already empty here, so nothing is erased.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
    return text;
}

// An unreadable file gives the same empty text as a blank one, which the number parsers below turn
// into 0.
std::string readTrimmed(const std::string& path) {
    auto text = Files::read(path);
    return text ? trimmed(*text) : std::string();
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "aa:bb:cc:dd:ee:ff" as the reports write it; empty for anything else, and for the all-zero
// address of interfaces that have none.
std::string formatMac(const std::string& text) {
    // Six pairs of digits and five colons make 17 characters, with the colons at indexes 2, 5, 8,
    // 11 and 14.
    if (text.size() != 17) return {};
    std::string mac;
    bool allZero = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i % 3 == 2) {
            if (c != ':') return {};
            mac += ':';
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
        if (c != '0') allZero = false;
        mac += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return allZero ? std::string() : mac;
}

// One pair of interface name and address for each IPv4 address, so a name repeats when its
// interface has several. Empty when the system call fails.
std::vector<std::pair<std::string, std::string>> ipv4Addresses() {
    std::vector<std::pair<std::string, std::string>> list;
    struct ifaddrs* addresses = nullptr;
    if (::getifaddrs(&addresses) != 0) return list;
    for (auto* a = addresses; a; a = a->ifa_next) {
        // ifa_addr is null for an interface without an address, so it is tested before the family
        // is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_name) continue;
        char text[INET_ADDRSTRLEN] = {};
        auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) list.emplace_back(a->ifa_name, text);
    }
    ::freeifaddrs(addresses);
    return list;
}

}  // namespace

std::string Device::systemName() { return "Linux"; }

std::string Device::systemVersion() { return Settings::shared().systemVersion(); }

std::string Device::model() {
    std::string product;
    for (char c : readTrimmed("/sys/class/dmi/id/product_name"))
        if (c >= 0x20 && c < 0x7f) product += c;
    // Trimmed again, as dropping unprintable bytes at the ends can expose spaces behind them.
    product = trimmed(product);
    return product.empty() ? "Linux" : product;
}

std::string Device::machine() {
    struct utsname names {};
    if (::uname(&names) != 0) return {};
    return names.machine;
}

std::string Device::name() {
    char host[256] = {};
    // One byte less than the zero-filled buffer, so a host name that is cut short still ends in a
    // zero.
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    return host;
}

std::string Device::localeIdentifier() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first one with a value decides: "C" in LC_ALL
        // gives "en_US" even when LANG names another locale.
        if (!value || !*value) continue;
        std::string locale = value;
        // Drops the encoding and modifier: "zh_CN.UTF-8" becomes "zh_CN", and "C.UTF-8" becomes
        // "C", which the next line catches.
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
        return locale;
    }
    return "en_US";
}

uint64_t Device::physicalMemory() {
    long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it cannot tell; cast to unsigned, that would become a huge size.
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

std::optional<Device::DiskSpace> Device::diskSpace(const std::string& path) {
    struct statvfs fs {};
    if (::statvfs(path.c_str(), &fs) != 0) return std::nullopt;
    // Block counts are in units of f_frsize, and are widened first so the product does not
    // overflow where the fields are 32 bits.
    return DiskSpace{static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize, static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize};
}

bool Device::looksCellular(const std::string& name, int linkType, const std::string& deviceType) {
    if (deviceType == "wwan" || linkType == kLinkTypePointToPoint) return true;
    for (const char* prefix : {"wwan", "ppp", "rmnet", "usb"})
        if (startsWith(name, prefix)) return true;
    return false;
}

std::vector<Device::NetworkInterface> Device::networkInterfaces() {
    std::vector<NetworkInterface> list;
    std::string folder = networkClassFolder();
    std::error_code ec;
    auto addresses = ipv4Addresses();
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename();
        std::string dir = folder + "/" + name;
        // The file holds hexadecimal such as "0x1003", whose lowest bit is IFF_UP; base 16 accepts
        // the prefix.
        unsigned long flags = std::strtoul(readTrimmed(dir + "/flags").c_str(), nullptr, 16);
        if (name == "lo" || (flags & IFF_LOOPBACK)) continue;
        NetworkInterface i;
        i.name = name;
        std::string operstate = readTrimmed(dir + "/operstate");
        // Rules out the states that mean no link instead of asking for "up", because some drivers
        // report "unknown" while they work.
        i.up = (flags & IFF_UP) && operstate != "down" && operstate != "lowerlayerdown" &&
               operstate != "notpresent" && operstate != "dormant";
        i.wireless = Files::isDirectory(dir + "/wireless") || Files::exists(dir + "/phy80211");
        std::string deviceType;
        if (auto uevent = Files::read(dir + "/uevent")) {
            // Skips the 8 characters of "DEVTYPE=" and reads to the line's end: in "DEVTYPE=wwan"
            // at 0 with the newline at 12, the length is 12 - 0 - 8 = 4. Without a newline, substr
            // stops at the end of the text.
            if (auto at = uevent->find("DEVTYPE="); at != std::string::npos)
                deviceType = trimmed(uevent->substr(at + 8, uevent->find('\n', at) - at - 8));
        }
        int linkType = std::atoi(readTrimmed(dir + "/type").c_str());
        // Wireless wins, so a Wi-Fi adapter named usb0 does not count as cellular.
        i.cellular = !i.wireless && looksCellular(name, linkType, deviceType);
        i.hasIPv4 = std::any_of(addresses.begin(), addresses.end(), [&](const auto& a) { return a.first == name; });
        i.mac = formatMac(readTrimmed(dir + "/address"));
        list.push_back(std::move(i));
    }
    // Directory order is unspecified; sorting keeps the choice of the first wireless interface the
    // same between calls.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return list;
}

std::optional<std::string> Device::wirelessInterface() {
    for (const auto& i : networkInterfaces())
        if (i.wireless) return i.name;
    return std::nullopt;
}

std::optional<std::string> Device::macAddress() {
    for (const auto& i : networkInterfaces())
        if (i.wireless) return i.mac.empty() ? std::nullopt : std::optional<std::string>(i.mac);
    return std::nullopt;
}

std::optional<std::string> Device::ipv4Address() {
    auto wireless = wirelessInterface();
    if (!wireless) return std::nullopt;
    std::optional<std::string> last;
    for (const auto& [name, address] : ipv4Addresses())
        if (name == *wireless) last = address;
    return last;
}

void Device::setNetworkClassFolder(std::string folder) {
    std::lock_guard lock(folderMutex);
    netFolder = std::move(folder);
}

}  // namespace sys
