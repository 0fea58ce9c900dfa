// The demo service on its own: `orvaline-demo [--port N] [--data DIR] [--media DIR]`.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Service.h"

namespace {

const char* usage =
    "usage: orvaline-demo [--port N] [--data DIR] [--media DIR]\n"
    "  --port N     listen on 127.0.0.1:N (default: a free port)\n"
    "  --data DIR   the service's JSON data (default: the source tree's demo/data)\n"
    "  --media DIR  streams and posters made at build time (default: the build's)\n";

}  // namespace

// Exits with 0 after help or a stop signal, 1 when the service cannot start and 2 for a bad
// option.
int main(int argc, char** argv) {
    int port = 0;
    demo::Service::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
        // An option that comes last without a value fails this test and falls through to the error
        // below.
        if ((arg == "--port" || arg == "--data" || arg == "--media") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--port") {
                char* end = nullptr;
                long number = std::strtol(value.c_str(), &end, 10);
                // The end pointer catches trailing characters, as in "80x". An empty value needs
                // its own test, since strtol stops at its terminator without complaint. A number
                // too large for long is clamped by strtol and then fails the range check.
                if (value.empty() || *end || number < 0 || number > 65535) {
                    std::cerr << "orvaline-demo: --port needs a number from 0 to 65535\n";
                    return 2;
                }
                port = static_cast<int>(number);
            } else if (arg == "--data") {
                options.dataDir = value;
            } else {
                options.mediaDir = value;
            }
            continue;
        }
        std::cerr << "orvaline-demo: unknown or incomplete option " << arg << "\n" << usage;
        return 2;
    }

    // Block the stop signals before the server's threads start, so only sigwait sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this has to come before start.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    demo::Service service(options);
    if (auto error = service.start(port)) {
        std::cerr << "orvaline-demo: " << *error << "\n";
        return 1;
    }
    // Printed after start, when the port is known, and flushed because the program then waits and
    // a reader on a pipe would see nothing.
    std::cout << "orvaline-demo: serving on " << service.restBase() << "\n"
              << "  rest-host " << service.restBase() << "\n"
              << "  list-host " << service.listBase() << "\n"
              << "  stat-host " << service.statBase() << "\n"
              << "  push-host " << service.pushBase() << "\n"
              << "  login pages " << service.loginBase() << "/weibo/authorize\n"
              << "  received: " << service.restBase() << "/demo/log\n"
              << std::flush;
    int received = 0;
    // Waits here until SIGINT or SIGTERM arrives, then goes on to an orderly stop.
    sigwait(&signals, &received);
    service.stop();
    return 0;
}
