#pragma once
#include <string>
#include <variant>
#include <vector>

namespace host {

// One line of a tour: "wait S", "tap X Y", "drag X1 Y1 X2 Y2 [S]", "type TEXT",
// "key return|backspace", "rotate landscape|portrait", "network none|cellular|wifi", "background",
// "foreground", "shot NAME", "expect-text TEXT", "expect-screen CLASS", "wait-for TEXT [S]",
// "fault QUERY" or "fault clear" (the demo service's fault switch), and the notification stand-ins
// "device-token HEX" and "notification JSON". Blank lines and lines starting with '#' are skipped.
struct TourCommand {
    static constexpr double defaultWaitFor = 10;   // seconds, when "wait-for" names none

    int line = 0;
    std::string name;
    std::vector<double> numbers;
    std::string text;
    std::string source;   // the line as written

    // The commands of a tour, or the first bad line's message ("tour.tour:3: ...").
    static std::variant<std::vector<TourCommand>, std::string> parse(const std::string& text,
                                                                     const std::string& fileName);
};

}  // namespace host
