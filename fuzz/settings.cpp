// The settings file and the command line as a user could write them. The input is the file's text,
// then, after a NUL byte, the arguments separated by NUL bytes. Parsing gives an error text or
// values, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sys/Files.h"
#include "sys/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = [] {
        char folder[] = "/tmp/orvaline-fuzz-settings-XXXXXX";
        if (!::mkdtemp(folder)) std::abort();
        return std::string(folder) + "/settings.json";
    }();
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    sys::Files::writeAtomically(file, input.substr(0, split), sys::Files::Durability::Cache);

    std::vector<std::string> words{"orvaline"};
    if (split != std::string::npos) {
        std::string rest = input.substr(split + 1);
        std::size_t at = 0;
        while (at <= rest.size()) {
            std::size_t end = std::min(rest.find('\0', at), rest.size());
            std::string word = rest.substr(at, end - at);
            // Another settings file would read whatever the fuzzer names (even /dev/zero).
            if (word.rfind("--settings", 0) != 0) words.push_back(word);
            at = end + 1;
        }
    }
    words.push_back("--settings");
    words.push_back(file);
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());

    sys::Settings settings;
    if (!settings.parse(static_cast<int>(argv.size()), argv.data())) {
        for (const auto& option : sys::Settings::options()) {
            (void)settings.get(option.key);
            (void)settings.flag(option.key);
        }
    }
    return 0;
}
