// Program entry: settings first, then the service hosts, then the window or headless host.
#include <cstdio>
#include <iostream>

#include "sys/RunLoop.h"
#include "sys/Settings.h"

int main(int argc, char** argv) {
    auto& settings = sys::Settings::shared();
    if (auto error = settings.parse(argc, argv)) {
        std::cerr << "orvaline: " << *error << "\n" << sys::Settings::usage();
        return 2;
    }
    if (settings.flag("help")) {
        std::cout << sys::Settings::usage();
        return 0;
    }
    sys::RunLoop::main();
    std::cerr << "orvaline: the screens are not built yet; nothing to show.\n";
    return 0;
}
