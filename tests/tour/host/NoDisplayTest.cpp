// The program started for a window on a machine where SDL can open none that anyone sees: it says
// so in one line, with the way to run headless, and ends with status 2 instead of running unseen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnvironment.h"
#include "sys/Files.h"

extern char** environ;

namespace {

// Runs orvaline with only the given variables (and the sanitizers' options) and no display.
int runWithout(const std::vector<std::string>& variables, const std::string& errors) {
    std::vector<std::string> env = variables;
    for (char** e = environ; *e; ++e)
        if (std::strstr(*e, "SAN_OPTIONS=")) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = ORV_BINARY_DIR "/src/orvaline";
    std::vector<std::string> args = {program, "--rest-host", "http://127.0.0.1:9", "--network", "wifi", "--audio", "none"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;

    // A program that runs on unseen would never end by itself.
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited == 600) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(NoDisplay, TheProgramSaysHowToRunHeadlessAndEndsWithStatusTwo) {
    // SDL's drivers that show nothing, and no driver asked for at all.
    for (std::string driver : {"SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy", "NO_DRIVER="}) {
        SCOPED_TRACE(driver);
        std::string folder = test::freshFolder("no-display");
        std::string errors = folder + "/stderr.txt";
        int status = runWithout({driver, "HOME=" + folder, "XDG_CONFIG_HOME=" + folder,
                                 "XDG_CACHE_HOME=" + folder, "XDG_DATA_HOME=" + folder, "PATH=/usr/bin:/bin"},
                                errors);
        EXPECT_EQ(status, 2);
        std::istringstream text(sys::Files::read(errors).value_or(""));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u) << text.str();
        EXPECT_EQ(lines[0], "orvaline: no display found; to run without a window: orvaline --headless --tour FILE --out DIR (or make tour)");
    }
}

}  // namespace
