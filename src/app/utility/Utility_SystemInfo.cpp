/*
 * Turns dotted version strings into numbers and orderings. The weighted sum, the major-version
 * choice and the comparison all start by splitting the text at its dots, while the leading number
 * is scanned straight from the string. The calls without a version argument fetch the device's
 * version and pass it to these.
 */
#include "app/utility/Utility_SystemInfo.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "sys/Device.h"

namespace orv {

namespace {

// Gives at least one part, even for an empty string, and systemType's front() relies on that. "7."
// gives "7" and "".
std::vector<std::string> components(const std::string& version) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t dot = version.find('.', start);
        out.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}

// A component that is not wholly a number counts 0, so "7a" cannot pass for 7.
double componentValue(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

// Reads leading digits only, so "4b2" counts 4 and "b2" counts 0.
long long componentInteger(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Digits are dropped once the value reaches 100000000, so it stays at or below 999999999
        // and cannot overflow.
        if (value < 100000000) value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

double Utility_SystemInfo::versionNumber(const std::string& version) {
    double sum = 0, weight = 1;
    // Parts above 9 carry over: "7.10" gives 7 + 10 * 0.1 = 8. Use compareVersions for ordering.
    for (const auto& part : components(version)) {
        sum += componentValue(part) * weight;
        weight *= 0.1;
    }
    return sum;
}

int Utility_SystemInfo::systemType(const std::string& version) {
    // The whole first part must match, so "40.1" gives 3, not 4.
    std::string first = components(version).front();
    if (first == "4") return 4;
    if (first == "5") return 5;
    return 3;
}

int Utility_SystemInfo::compareVersions(const std::string& a, const std::string& b) {
    auto left = components(a), right = components(b);
    size_t n = std::max(left.size(), right.size());
    for (size_t i = 0; i < n; ++i) {
        long long x = i < left.size() ? componentInteger(left[i]) : 0;
        long long y = i < right.size() ? componentInteger(right[i]) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool Utility_SystemInfo::systemVersionBelow(const std::string& version) {
    return compareVersions(sys::Device::systemVersion(), version) < 0;
}

double Utility_SystemInfo::leadingVersionNumber(const std::string& version) {
    size_t i = 0;
    while (i < version.size() && ((version[i] >= '0' && version[i] <= '9') || version[i] == '.')) {
        if (version[i] == '.' && version.find('.', 0) != i) break;   // only the first dot belongs to the number
        ++i;
    }
    // A lone "." passes the scan, and strtod turns it into 0.
    return i == 0 ? 0 : std::strtod(version.substr(0, i).c_str(), nullptr);
}

double Utility_SystemInfo::currentIOSVersion() { return versionNumber(sys::Device::systemVersion()); }

int Utility_SystemInfo::currentSystemType() { return systemType(sys::Device::systemVersion()); }

}  // namespace orv
