/*
 * Checks what sys::Device reports about the system, memory, disk, locale and network interfaces.
 * Results that depend on the machine are tested only for their form, with the helper predicates
 * below. DeviceFixtureTest points the device code at a folder of made-up interfaces, so that exact
 * answers can be expected there; the path is process-wide and is set back after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <sstream>

#include "support/TestEnvironment.h"
#include "sys/Device.h"
#include "sys/Files.h"
#include "sys/Settings.h"

namespace {

// Six upper-case hexadecimal bytes joined by ":".
bool isMac(const std::string& text) {
    // Six pairs of digits and five colons make 17 characters, and the colons sit at indexes 2, 5,
    // 8, 11 and 14, where i % 3 is 2.
    if (text.size() != 17) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i % 3 == 2 ? c != ':' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Accepts four decimal parts from 0 to 255.
bool isIPv4(const std::string& text) {
    std::istringstream in(text);
    int parts = 0;
    for (std::string part; std::getline(in, part, '.'); ++parts) {
        // Limiting a part to three digits also keeps std::stoi within range.
        if (part.empty() || part.size() > 3) return false;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        if (std::stoi(part) > 255) return false;
    }
    // getline yields no empty part after a final dot, so "1.2.3.4." also counts four parts and
    // needs the separate check. For empty text the count fails first, so back() is not reached.
    return parts == 4 && text.back() != '.';
}

bool printable(const std::string& text) {
    // As unsigned char, bytes of 0x80 and above are large values and are refused by the upper
    // bound, not taken as negative.
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7f) return false;
    return true;
}

TEST(DeviceTest, NamesAndVersionAreWellFormed) {
    EXPECT_EQ(sys::Device::systemName(), "Linux");
    EXPECT_EQ(sys::Device::systemVersion(), "7.0");
    // The reported version follows this setting, not the version of the running system.
    sys::Settings::shared().set("system-version", "5.1.1");
    EXPECT_EQ(sys::Device::systemVersion(), "5.1.1");

    std::string model = sys::Device::model();
    EXPECT_FALSE(model.empty());
    EXPECT_TRUE(printable(model)) << model;
    // The model must arrive without surrounding spaces.
    EXPECT_TRUE(model.front() != ' ' && model.back() != ' ') << '"' << model << '"';
    std::string machine = sys::Device::machine();
    EXPECT_FALSE(machine.empty());
    for (char c : machine) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ',' || c == '.') << machine;
    EXPECT_FALSE(sys::Device::name().empty());
}

// Real values vary by machine, so only bounds are checked: more than 64 MiB of memory, and free
// space no larger than the total. A folder that does not exist gives no result.
TEST(DeviceTest, MemoryAndDiskOfThisMachine) {
    EXPECT_GT(sys::Device::physicalMemory(), 64ull << 20);
    auto disk = sys::Device::diskSpace(test::dataDir());
    ASSERT_TRUE(disk);
    EXPECT_GT(disk->total, 0u);
    EXPECT_LE(disk->free, disk->total);
    EXPECT_FALSE(sys::Device::diskSpace(test::dataDir() + "/no/such/folder"));
}

// The first non-empty variable of LC_ALL, LC_MESSAGES and LANG decides. The part from . or @
// onwards is cut off, so de_DE@euro gives de_DE, and C, POSIX or nothing at all falls back to
// en_US.
TEST(DeviceTest, LocaleComesFromTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", "zh_CN"},
        {nullptr, nullptr, "de_DE@euro", "de_DE"},
        {"fr_FR.UTF-8", nullptr, "zh_CN.UTF-8", "fr_FR"},   // LC_ALL wins
        {"", "ja_JP.UTF-8", "zh_CN.UTF-8", "ja_JP"},          // an empty variable counts as unset
        {nullptr, nullptr, "C.UTF-8", "en_US"},
        {nullptr, nullptr, "POSIX", "en_US"},
        {nullptr, nullptr, nullptr, "en_US"},
    };
    // A null pointer removes the variable, while "" sets it to empty text; the table needs both,
    // as they are different states that must have the same effect.
    auto put = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const auto& c : cases) {
        put("LC_ALL", c.lcAll);
        put("LC_MESSAGES", c.lcMessages);
        put("LANG", c.lang);
        EXPECT_EQ(sys::Device::localeIdentifier(), c.expected) << (c.lang ? c.lang : "(unset)");
    }
}

// Without a wireless interface there must be neither a MAC nor an address. With one, either may
// still be missing, for instance while it is not connected, so the form is checked only when a
// value exists.
TEST(DeviceTest, WirelessFactsOfThisMachineAreWellFormedOrNone) {
    auto wireless = sys::Device::wirelessInterface();
    auto mac = sys::Device::macAddress();
    auto ip = sys::Device::ipv4Address();
    if (!wireless) {
        EXPECT_FALSE(mac);
        EXPECT_FALSE(ip);
        return;
    }
    if (mac) {
        EXPECT_TRUE(isMac(*mac)) << *mac;
    }
    if (ip) {
        EXPECT_TRUE(isIPv4(*ip)) << *ip;
    }
}

// A small copy of the kernel's interface folder, so the choice of interface and the address
// format are checked on any machine.
class DeviceFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { sys::Device::setNetworkClassFolder(root); }
    void TearDown() override { sys::Device::setNetworkClassFolder("/sys/class/net"); }

    // Writes the files that the kernel offers for one interface, with the line end they have
    // there. An interface counts as wireless through its wireless subfolder, not through its name
    // or type.
    void addInterface(const std::string& name, const std::string& address, const std::string& flags,
                      const std::string& operstate, const std::string& type = "1", bool wireless = false,
                      const std::string& uevent = "") {
        std::string dir = root + "/" + name;
        sys::Files::makeDirectories(dir);
        auto put = [&](const std::string& file, const std::string& text) {
            sys::Files::writeAtomically(dir + "/" + file, text + "\n", sys::Files::Durability::Cache);
        };
        put("address", address);
        put("flags", flags);
        put("operstate", operstate);
        put("type", type);
        put("uevent", uevent.empty() ? "INTERFACE=" + name : uevent);
        if (wireless) sys::Files::makeDirectories(dir + "/wireless");
    }

    // Initialised with the fixture object and therefore ready when SetUp uses it.
    std::string root = test::freshFolder("net");
};

// Of the two wireless interfaces wlp3s0 is chosen, which comes first by name. Cellular ones are
// recognised in different ways: wwan0 has a DEVTYPE line, mbim only an unusual type, and usb0 has
// the same type and kind of uevent as eth0.
TEST_F(DeviceFixtureTest, TheFirstWirelessInterfaceGivesTheMacInUpperCase) {
    addInterface("lo", "00:00:00:00:00:00", "0x9", "unknown", "772");
    addInterface("eth0", "52:54:00:12:34:56", "0x1003", "up");
    addInterface("wlp3s0", "a4:5e:60:c2:0f:1b", "0x1003", "up", "1", true);
    addInterface("wlx0", "a4:5e:60:00:00:01", "0x1003", "up", "1", true);
    addInterface("wwan0", "", "0x1091", "unknown", "65534", false, "DEVTYPE=wwan\nINTERFACE=wwan0");
    addInterface("mbim", "", "0x1091", "unknown", "512");
    addInterface("usb0", "02:00:00:aa:bb:cc", "0x1002", "down");

    EXPECT_EQ(sys::Device::wirelessInterface(), "wlp3s0");
    EXPECT_EQ(sys::Device::macAddress(), "A4:5E:60:C2:0F:1B");
    EXPECT_TRUE(isMac(*sys::Device::macAddress()));

    struct Expected {
        const char* name;
        bool up, wireless, cellular;
        const char* mac;
    };
    // In name order, as the list is compared by position. An interface with flags 0x1091 is up
    // even though its operstate is unknown, and an empty address file gives an empty mac, not a
    // missing entry.
    const Expected expected[] = {
        {"eth0", true, false, false, "52:54:00:12:34:56"},
        {"mbim", true, false, true, ""},
        {"usb0", false, false, true, "02:00:00:AA:BB:CC"},
        {"wlp3s0", true, true, false, "A4:5E:60:C2:0F:1B"},
        {"wlx0", true, true, false, "A4:5E:60:00:00:01"},
        {"wwan0", true, false, true, ""},
    };
    auto list = sys::Device::networkInterfaces();   // loopback left out, sorted by name
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, expected[i].name);
        EXPECT_EQ(list[i].up, expected[i].up) << list[i].name;
        EXPECT_EQ(list[i].wireless, expected[i].wireless) << list[i].name;
        EXPECT_EQ(list[i].cellular, expected[i].cellular) << list[i].name;
        EXPECT_EQ(list[i].mac, expected[i].mac) << list[i].name;
    }
}

// A wired interface that is up with a valid address is not used as a substitute.
TEST_F(DeviceFixtureTest, NoWirelessInterfaceOrAnUnreadableAddressGivesNone) {
    addInterface("eth0", "52:54:00:12:34:56", "0x1003", "up");
    EXPECT_FALSE(sys::Device::wirelessInterface());
    EXPECT_FALSE(sys::Device::macAddress());
    EXPECT_FALSE(sys::Device::ipv4Address());

    // An unusable address does not disqualify the interface: it is still found by name, and only
    // the MAC is missing.
    addInterface("wlan0", "not-an-address", "0x1003", "up", "1", true);
    EXPECT_EQ(sys::Device::wirelessInterface(), "wlan0");
    EXPECT_FALSE(sys::Device::macAddress());
}

}  // namespace
