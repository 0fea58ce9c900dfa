#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// Wall-clock times (seconds since 1970-01-01 UTC) and their local-time texts. Patterns are built
// from yyyy (yy: two digits, this century), MM, dd, HH (00-23), hh (12-hour, no day-half mark), mm
// and ss; any other character, or text in single quotes, stands for itself. Fields a pattern leaves out read as 1970-01-01 00:00:00.
class Dates {
public:
    // None when the text does not match the pattern exactly or names no real date or time.
    static std::optional<double> parse(std::string_view text, std::string_view pattern);
    static std::string format(double time, std::string_view pattern);   // empty for a time that is not finite

    // The current wall-clock time. Tests replace the source; an empty function restores the real one.
    static double now();
    static void setNowSource(std::function<double()> source);

    // The zone local times are read in: the process's own by default. A fixed offset touches no
    // global state; a zone name (such as "Asia/Shanghai") becomes the process's local zone, so set
    // it at start-up or in a test's set-up, not while other threads format dates. False for a
    // name the system does not know.
    static void setUtcOffset(int seconds);
    static bool setTimeZone(const std::string& name);
    static void useLocalTimeZone();
};

}  // namespace sys
