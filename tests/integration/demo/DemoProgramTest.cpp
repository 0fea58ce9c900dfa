// The orvaline-demo program: its options, serving, and stopping on a signal.
#include <httplib.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnvironment.h"
#include "sys/Json.h"

// POSIX leaves the declaration of this variable to the program. launch() passes it on, so the
// child runs in the test's own environment.
extern char** environ;

namespace {

const std::string program = ORV_BINARY_DIR "/demo/orvaline-demo";

// Starts the program with its output discarded and returns its pid, or -1 when the spawn fails.
// Each pid must go to exitCode() once, which also reaps the child.
pid_t launch(std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // argv borrows the strings of args, so args must not change from here until the spawn returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Blocks until the child ends. Death by a signal counts as 128 plus its number: an unhandled
// SIGTERM would give 143, so a 0 shows that the program caught it and left in order.
int exitCode(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(DemoProgramTest, ServesOnTheGivenPortUntilTerminated) {
    int port = test::freePort();
    pid_t pid = launch({"--port", std::to_string(port), "--data", ORV_SOURCE_DIR "/demo/data"});
    ASSERT_GT(pid, 0);
    httplib::Client client("127.0.0.1", port);
    std::string body;
    // The child needs time before it listens, and a refused connection returns at once, so the
    // pauses allow about 5 seconds (200 times 25 ms).
    for (int i = 0; i < 200 && body.empty(); ++i) {
        if (auto answer = client.Get("/rest/channel/all?cli=iphone&ver=1.0.2&jk=0"))
            body = answer->body;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    auto json = sys::parseJson(body);
    ASSERT_TRUE(json) << "no answer on port " << port;
    EXPECT_EQ((*json)["return"], "True");
    kill(pid, SIGTERM);
    EXPECT_EQ(exitCode(pid), 0);
}

TEST(DemoProgramTest, BadOptionsAndBadDataEndWithAnError) {
    // 70000 lies above 65535, the highest TCP port.
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "http"}, {"--port", "70000"}, {"--port"}, {"--colour", "red"},
        {"--port", "0", "--data", "/nonexistent/demo-data"},
    };
    for (auto& args : cases) {
        pid_t pid = launch(args);
        ASSERT_GT(pid, 0);
        EXPECT_NE(exitCode(pid), 0) << args[0];
    }
}

}  // namespace
