// A tour file as a user could write it: every line is a command or the message of the first bad
// line, which names the file and a line that exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "host/TourCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = host::TourCommand::parse(text, "fuzz.tour");
    if (auto* message = std::get_if<std::string>(&parsed)) {
        if (message->rfind("fuzz.tour:", 0) != 0) std::abort();
        return 0;
    }
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (const auto& command : std::get<std::vector<host::TourCommand>>(parsed)) {
        if (command.line <= previous || command.line > lines || command.name.empty()) std::abort();
        previous = command.line;
    }
    return 0;
}
