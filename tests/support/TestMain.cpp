// Every test process runs in a fresh data folder of its own, with its XDG folders inside it, so
// test cases run in parallel without sharing files and never touch the user's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "sys/Files.h"
#include "sys/Paths.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"

namespace test {
void setDataDir(std::string dir);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string scratch = ORV_TEST_SCRATCH;
    sys::Files::makeDirectories(scratch);
    std::string pattern = scratch + "/run-XXXXXX";
    if (!::mkdtemp(pattern.data())) return 2;
    std::string dir = pattern;
    test::setDataDir(dir);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    sys::Settings::shared().set("data-dir", dir);
    sys::Settings::shared().set("network", "wifi");
    sys::Settings::shared().set("audio", "none");
    sys::Paths::reload();
    sys::RunLoop::main();   // this thread is the main thread
    int result = RUN_ALL_TESTS();
    if (result == 0 && !std::getenv("ORV_KEEP_TEST_DATA")) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return result;
}
