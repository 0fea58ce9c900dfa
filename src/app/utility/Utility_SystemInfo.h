#pragma once
#include <string>

namespace orv {

// The system version in the forms the screens compare it in. Read fresh on each call.
class Utility_SystemInfo {
public:
    // Component i of "a.b.c" weighs 0.1^i: 7.0.4 is 7.04, 5.1.1 is 5.11. Non-numbers count 0.
    static double currentIOSVersion();
    // 4 or 5 for those majors, 3 for anything else.
    static int currentSystemType();

    static double versionNumber(const std::string& version);
    static int systemType(const std::string& version);
    // Numeric comparison of dotted versions ("7.10" is after "7.9"); missing components are 0.
    static int compareVersions(const std::string& a, const std::string& b);
    // True when the device's version compares below the given one.
    static bool systemVersionBelow(const std::string& version);
    // The version's leading decimal number ("7.0.4" gives 7.0); 0 when it has none.
    static double leadingVersionNumber(const std::string& version);
};

}  // namespace orv
