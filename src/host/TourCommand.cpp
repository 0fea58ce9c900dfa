/*
 * Turns the text of a tour into a list of commands, one for each line that is neither blank nor a
 * comment. A line is split into a name and the rest, and the branch for that name checks the
 * arguments and stores them in the command's text or numbers. The first bad line ends the parse
 * with a message in place of the list, so a tour with a mistake yields no commands at all.
 */
#include "host/TourCommand.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "sys/Json.h"

namespace host {

namespace {
// The whole word has to be a number: "1.5" passes, "1.5s" stops at the s and fails, and "inf" or
// "nan" is refused by the finite check. out may be written even when the answer is false.
bool number(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Screenshot names become file names in the output folder: no separators, no hidden files.
bool safeName(const std::string& name) {
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (unsigned char c : name) {
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) return false;
    }
    return true;
}

// Stripping \r lets files with Windows line endings parse like the others.
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
}  // namespace

std::variant<std::vector<TourCommand>, std::string> TourCommand::parse(const std::string& text,
                                                                        const std::string& fileName) {
    std::vector<TourCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trimmed(raw);
        // A # counts as a comment only at the start of a line; later on it belongs to the
        // arguments. Skipped lines still count in lineNo, so messages match the file.
        if (line.empty() || line[0] == '#') continue;
        TourCommand cmd;
        cmd.line = lineNo;
        cmd.source = line;
        size_t space = line.find_first_of(" \t");
        // Without a blank, space is npos and the whole line becomes the name.
        cmd.name = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : trimmed(line.substr(space + 1));
        auto args = words(rest);
        // With the file name tour.txt, a third line "tap 5" gives: tour.txt:3: tap takes X Y: "tap
        // 5"
        auto fail = [&](const std::string& why) {
            return fileName + ":" + std::to_string(lineNo) + ": " + why + ": \"" + line + "\"";
        };
        // Accepts min to max words, all numeric, and stores them as it goes. After a failure
        // cmd.numbers may be partly filled, so callers must return an error and drop the command.
        auto numbers = [&](size_t min, size_t max) -> bool {
            if (args.size() < min || args.size() > max) return false;
            for (auto& a : args) {
                double v;
                if (!number(a, v)) return false;
                cmd.numbers.push_back(v);
            }
            return true;
        };
        const std::string& n = cmd.name;
        if (n == "wait") {
            // The order matters: numbers[0] exists only once numbers(1, 1) has succeeded.
            if (!numbers(1, 1) || cmd.numbers[0] < 0 || cmd.numbers[0] > 3600)
                return fail("wait takes seconds between 0 and 3600");
        } else if (n == "tap") {
            if (!numbers(2, 2)) return fail("tap takes X Y");
        } else if (n == "drag") {
            if (!numbers(4, 5)) return fail("drag takes X1 Y1 X2 Y2 [seconds]");
            // The duration is optional; four stored numbers mean that none was given.
            if (cmd.numbers.size() == 5 && (cmd.numbers[4] <= 0 || cmd.numbers[4] > 60))
                return fail("a drag lasts more than 0 and at most 60 seconds");
        } else if (n == "wait-for") {
            // A last word that reads as a number is the time-out; the text is everything before it.
            double seconds = defaultWaitFor;
            std::string waited = rest;
            size_t last = rest.find_last_of(" \t");
            size_t from = last == std::string::npos ? 0 : last + 1;
            // "wait-for Loading done 5" waits 5 seconds for "Loading done". A text that itself
            // ends in a number needs a time-out after it: "wait-for Page 2" looks for "Page" for 2
            // seconds, "wait-for Page 2 5" for "Page 2". A lone number leaves no text and is
            // refused below.
            if (double given; number(rest.substr(from), given)) {
                seconds = given;
                waited = from ? trimmed(rest.substr(0, last)) : "";
            }
            if (waited.empty()) return fail("wait-for takes a text and optional seconds");
            if (seconds <= 0 || seconds > 600) return fail("wait-for waits more than 0 and at most 600 seconds");
            cmd.text = waited;
            // The time-out is stored even when it is the default, so numbers[0] is present in
            // every wait-for command.
            cmd.numbers.push_back(seconds);
        } else if (n == "fault") {
            // The query goes into an address as written: blanks would break it.
            if (args.size() != 1) return fail("fault takes clear or one query without blanks");
            cmd.text = args[0];
        } else if (n == "type" || n == "expect-text") {
            if (rest.empty()) return fail(n + " takes a text");
            // Takes rest, not args, so that runs of blanks inside the text survive.
            cmd.text = rest;
        } else if (n == "key") {
            if (args.size() != 1 || (args[0] != "return" && args[0] != "backspace"))
                return fail("key takes return or backspace");
            cmd.text = args[0];
        } else if (n == "rotate") {
            if (args.size() != 1 || (args[0] != "landscape" && args[0] != "portrait"))
                return fail("rotate takes landscape or portrait");
            cmd.text = args[0];
        } else if (n == "network") {
            if (args.size() != 1 || (args[0] != "none" && args[0] != "cellular" && args[0] != "wifi"))
                return fail("network takes none, cellular or wifi");
            cmd.text = args[0];
        } else if (n == "background" || n == "foreground") {
            if (!args.empty()) return fail(n + " takes nothing");
        } else if (n == "shot") {
            if (args.size() != 1 || !safeName(args[0]))
                return fail("shot takes one name of letters, digits, '-', '_' and '.'");
            cmd.text = args[0];
        } else if (n == "expect-screen") {
            if (args.size() != 1) return fail("expect-screen takes a class name");
            cmd.text = args[0];
        } else if (n == "device-token") {
            if (rest.empty()) return fail("device-token takes hex digits");
            cmd.text = rest;
        } else if (n == "notification") {
            // The parsed value serves only as a check and the command keeps the text. Malformed
            // JSON is thus reported with its line before any command is returned.
            auto json = sys::parseJson(rest);
            if (!json || !json->is_object()) return fail("notification takes a JSON object");
            cmd.text = rest;
        } else {
            // A misspelt command stops the parse instead of being skipped, so a tour cannot pass
            // with a step left out.
            return fail("unknown command \"" + n + "\"");
        }
        out.push_back(std::move(cmd));
    }
    return out;
}

}  // namespace host
