// The tours of tours/ played through the built program, as `make tour` plays them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sys/Files.h"

namespace {

const std::string kProgram = std::string(ORV_BINARY_DIR) + "/src/orvaline";
// Kept with the build so the pictures can be looked at after the run.
const std::string kOut = std::string(ORV_BINARY_DIR) + "/test-artefacts/tour_main_road";

// Plays a tour headless on the given data folder; the program's exit status.
int play(const std::string& tour, const std::string& data, const std::string& out) {
    sys::Files::makeDirectories(out);
    std::string command = "'" + kProgram + "' --headless --network wifi --audio none --data-dir '" + data + "' --tour '" +
                          std::string(ORV_SOURCE_DIR) + "/tours/" + tour + "' --out '" + out + "' 2>'" + out +
                          "/stderr.txt'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expectShots(const std::string& folder, const std::vector<const char*>& shots) {
    for (const char* shot : shots) {
        auto png = sys::Files::read(folder + "/" + shot + ".png");
        ASSERT_TRUE(png) << folder << "/" << shot;
        EXPECT_GT(png->size(), 1000u) << shot;
    }
}

std::string why(const std::string& out) { return sys::Files::read(out + "/stderr.txt").value_or("(no output)"); }

TEST(ProgramTour, TheMainRoadOnAnEmptyThenAWarmCache) {
    std::string data = kOut + "/data";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    for (const char* pass : {"empty-cache", "warm-cache"}) {
        std::string out = kOut + "/" + pass;
        ASSERT_EQ(play("main-road.tour", data, out), 0) << pass << ": " << why(out);
        expectShots(out, {"startup", "live-first-channel", "menu-signed-out", "play", "sign-in-alert", "sign-in-form",
                          "signed-in", "comment-sent", "menu-signed-in", "vote-popup", "vote-results", "full-screen",
                          "back-from-full-screen", "radio", "library", "settings", "first-channel-again",
                          "sign-out-sheet", "signed-out", "after-return"});
    }
    // The second pass started from the cache the first one wrote.
    EXPECT_TRUE(sys::Files::exists(data));
}

TEST(ProgramTour, AFailedChannelListShowsTheToastAndTheRetryCoverAndTheRetryLoads) {
    std::string out = kOut + "/start-failure";
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    ASSERT_EQ(play("start-failure.tour", out + "/data", out), 0) << why(out);
    expectShots(out, {"failure-toast", "retry-cover", "retried"});
}

}  // namespace
