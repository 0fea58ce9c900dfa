// The real window: the built program started as `make run` starts it (its own demo service, the
// SDL window host), on a virtual X server. Input comes as X mouse events through xdotool, and the
// window is read back from the X server with xwd, so the whole road a user's click takes is in
// play: the window, the mouse turned into a touch, the picture scaled into the window.
//
// What the window should show comes from the same program played headless to the same steps;
// its shots are at the screen's scale (2x), the window at 1x, so they are compared box-averaged.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/Image.h"
#include "gfx/ImageCodec.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"

extern char** environ;

namespace {

const std::string kProgram = std::string(ORV_BINARY_DIR) + "/src/orvaline";
const std::string kOut = std::string(ORV_BINARY_DIR) + "/test-artefacts/real_window";

using Clock = std::chrono::steady_clock;

// A box of the phone's screen, in points.
struct Box {
    int x, y, w, h;
};
// The navigation bar's title, between its buttons (the status bar above shows the time).
constexpr Box kTitle{60, 22, 200, 40};
// The menu's second channel row: rows of 48 points from y 95, the menu 240 points wide.
constexpr Box kSecondRow{0, 143, 240, 48};
constexpr int kSecondRowX = 100, kSecondRowY = 167;
constexpr int kMenuButtonX = 25, kMenuButtonY = 42;

// The arguments and this process's environment with additions, as posix_spawn takes them.
struct CommandLine {
    CommandLine(std::vector<std::string> args, const std::vector<std::string>& env) : argText(std::move(args)) {
        for (char** e = environ; *e; ++e) envText.emplace_back(*e);
        for (const auto& e : env) envText.push_back(e);
        for (auto& a : argText) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    CommandLine(const CommandLine&) = delete;   // argv and envp point into the texts
    CommandLine& operator=(const CommandLine&) = delete;
    std::vector<std::string> argText, envText;
    std::vector<char*> argv, envp;
};

// A child process; `fd3` is handed to it as its descriptor 3, `errors` takes its standard error.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& errors,
            int fd3 = -1) {
    CommandLine line(args, env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, line.argv[0], &actions, nullptr, line.argv.data(), line.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Ends a child this test started: politely first, then for good.
void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Runs a short command to its end; its standard output, or nothing when it failed.
std::optional<std::string> capture(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::string out = kOut + "/capture.txt";
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    CommandLine line(args, env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, line.argv[0], &actions, nullptr, line.argv.data(), line.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string text;
    char buffer[65536];
    ssize_t n;
    while (rc == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    ::close(fds[0]);
    if (rc != 0) return std::nullopt;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

uint32_t readCard32(const std::string& data, size_t at) {
    auto b = [&](size_t i) { return uint32_t(uint8_t(data[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// A window dump as xwd writes it, in the true-colour 24/32-bit form an X server of depth 24 gives.
std::optional<gfx::Image> decodeXwd(const std::string& data) {
    if (data.size() < 100) return std::nullopt;
    uint32_t headerSize = readCard32(data, 0), version = readCard32(data, 4);
    uint32_t width = readCard32(data, 16), height = readCard32(data, 20);
    uint32_t byteOrder = readCard32(data, 28), bitsPerPixel = readCard32(data, 44), bytesPerLine = readCard32(data, 48);
    uint32_t redMask = readCard32(data, 56), greenMask = readCard32(data, 60), blueMask = readCard32(data, 64);
    uint32_t colours = readCard32(data, 76);
    if (version != 7 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 4096 || height > 4096) return std::nullopt;
    size_t pixelsAt = headerSize + size_t(colours) * 12;
    if (data.size() < pixelsAt + size_t(bytesPerLine) * height) return std::nullopt;
    auto channel = [](uint32_t pixel, uint32_t mask) {
        if (!mask) return 0u;
        int shift = __builtin_ctz(mask);
        return ((pixel & mask) >> shift) * 255 / (mask >> shift);
    };
    std::vector<uint32_t> argb(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            size_t at = pixelsAt + size_t(y) * bytesPerLine + size_t(x) * 4;
            auto b = [&](size_t i) { return uint32_t(uint8_t(data[at + i])); };
            uint32_t pixel = byteOrder == 0 ? b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0)
                                            : b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
            argb[size_t(y) * width + x] =
                0xff000000u | channel(pixel, redMask) << 16 | channel(pixel, greenMask) << 8 | channel(pixel, blueMask);
        }
    return gfx::Image::fromPixels(int(width), int(height), argb.data());
}

// Mean difference per colour channel (0-255) of a box: `a` at 1x against `b` at scale `s`,
// averaged over s x s pixels.
double difference(const gfx::Image& a, const gfx::Image& b, int s, Box box) {
    double sum = 0;
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            double ar = 0, ag = 0, ab = 0;
            auto c = a.colorAt(x, y);
            double br = 0, bg = 0, bb = 0;
            for (int dy = 0; dy < s; ++dy)
                for (int dx = 0; dx < s; ++dx) {
                    auto d = b.colorAt(x * s + dx, y * s + dy);
                    br += d.r, bg += d.g, bb += d.b;
                }
            ar = c.r, ag = c.g, ab = c.b;
            br /= s * s, bg /= s * s, bb /= s * s;
            sum += std::fabs(ar - br) + std::fabs(ag - bg) + std::fabs(ab - bb);
            count += 3;
        }
    return count ? sum / count * 255 : 255;
}

// Below this a box of the window shows what the reference shows; text that differs scores far
// above it (tuned on the title bar: another channel's title scores over 10).
constexpr double kSame = 4;

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        sys::Files::makeDirectories(kOut);
        for (const char* f : {"window.png", "xvfb.txt", "program.txt"}) sys::Files::remove(kOut + "/" + f);
    }
    void TearDown() override {
        stop(program_);
        stop(xvfb_);
        if (displayPipe_ >= 0) ::close(displayPipe_);
    }

    // The headless program through the same steps: the first channel, the menu open, the second
    // channel picked. Shots at 2x in `folder`.
    void playReference(const std::string& folder) {
        std::string tour = folder + "/reference.tour";
        std::ofstream(tour) << "wait-for 青岚体育一台 20\nwait 1\nshot first\n"
                               "tap "
                            << kMenuButtonX << " " << kMenuButtonY
                            << "\nwait-for 赤枫竞技台 5\nwait 0.8\nshot menu\n"
                               "tap "
                            << kSecondRowX << " " << kSecondRowY << "\nwait 1\nexpect-screen MainViewController\nshot second\n";
        std::string command = "'" + kProgram + "' --headless --network wifi --audio none --settings '" + folder +
                              "/none.json' --data-dir '" + folder + "/data' --tour '" + tour + "' --out '" + folder +
                              "' 2>'" + folder + "/stderr.txt'";
        ASSERT_EQ(std::system(command.c_str()), 0) << sys::Files::read(folder + "/stderr.txt").value_or("");
        for (const char* shot : {"first", "menu", "second"}) {
            auto image = gfx::ImageCodec::decodeFile(folder + "/" + shot + ".png");
            ASSERT_TRUE(image) << shot;
            reference_.push_back(*image);
        }
    }

    // Starts Xvfb on a display number it picks itself; an error text when it cannot.
    std::optional<std::string> startDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return std::string("no pipe: ") + std::strerror(errno);
        xvfb_ = spawn({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "800x800x24"}, {}, kOut + "/xvfb.txt",
                      fds[1]);
        ::close(fds[1]);
        displayPipe_ = fds[0];
        if (xvfb_ < 0) return "Xvfb could not be run (is the xvfb package installed? scripts/deps.sh installs it)";
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c;
        while (::read(displayPipe_, &c, 1) == 1 && c != '\n') number += c;
        if (number.empty())
            return "Xvfb started but gave no display: " + sys::Files::read(kOut + "/xvfb.txt").value_or("(no output)");
        display_ = ":" + number;
        return std::nullopt;
    }

    std::vector<std::string> env() const { return {"DISPLAY=" + display_}; }

    std::optional<gfx::Image> readWindow() {
        auto dump = capture({"xwd", "-silent", "-id", windowId_}, env());
        return dump ? decodeXwd(*dump) : std::nullopt;
    }

    void click(int x, int y) {
        ASSERT_TRUE(capture({"xdotool", "mousemove", "--window", windowId_, std::to_string(x), std::to_string(y), "click", "1"},
                            env()));
    }

    // Reads the window back until `box` shows what the reference shows; the last picture read.
    bool waitUntilShows(const gfx::Image& reference, Box box, double seconds, gfx::Image& last, double& score) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        score = 255;
        do {
            if (auto picture = readWindow()) {
                last = *picture;
                score = difference(last, reference, 2, box);
                if (score < kSame) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        } while (Clock::now() < until);
        return false;
    }

    void keep(const gfx::Image& picture, const std::string& name) {
        auto png = gfx::ImageCodec::encodePng(picture);
        sys::Files::writeAtomically(kOut + "/" + name, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                    sys::Files::Durability::Cache);
    }

    std::vector<gfx::Image> reference_;
    pid_t xvfb_ = -1, program_ = -1;
    int displayPipe_ = -1;
    std::string display_, windowId_;
};

TEST_F(RealWindow, AClickOnTheSecondChannelsRowShowsItsLiveScreen) {
    std::string folder = test::freshFolder("reference");
    playReference(folder);
    if (HasFatalFailure()) return;

    // No skip: without the display the window host's road goes unproved, so say why and fail.
    if (auto error = startDisplay()) FAIL() << "the virtual X display could not start: " << *error;

    std::string data = test::freshFolder("window-data");
    program_ = spawn({kProgram, "--network", "wifi", "--audio", "none", "--settings", data + "/none.json", "--data-dir", data},
                     env(), kOut + "/program.txt");
    ASSERT_GT(program_, 0);
    auto why = [] { return "program: " + sys::Files::read(kOut + "/program.txt").value_or("(no output)"); };

    auto until = Clock::now() + std::chrono::seconds(20);
    while (windowId_.empty() && Clock::now() < until) {
        if (auto ids = capture({"xdotool", "search", "--name", "^Orvaline$"}, env()); ids && !ids->empty())
            windowId_ = ids->substr(0, ids->find('\n'));
        else std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(windowId_.empty()) << "no window named Orvaline; " << why();

    gfx::Image picture;
    double score = 0;
    // The first channel fills the live screen.
    bool first = waitUntilShows(reference_[0], kTitle, 30, picture, score);
    keep(picture, "window-first.png");
    ASSERT_TRUE(first) << "title bar differs by " << score << "; " << why();
    EXPECT_EQ(picture.pixelWidth(), 320);
    EXPECT_EQ(picture.pixelHeight(), 568);

    // The menu opens under the mouse, and once its rows show, the second channel is picked.
    click(kMenuButtonX, kMenuButtonY);
    bool rows = waitUntilShows(reference_[1], kSecondRow, 10, picture, score);
    keep(picture, "window-menu.png");
    ASSERT_TRUE(rows) << "the second row differs by " << score << "; " << why();

    click(kSecondRowX, kSecondRowY);
    bool second = waitUntilShows(reference_[2], kTitle, 15, picture, score);
    keep(picture, "window-second.png");
    ASSERT_TRUE(second) << "title bar differs from the second channel's by " << score << "; " << why();
    // It is that channel's title, not the first one's still showing.
    EXPECT_GT(difference(picture, reference_[0], 2, kTitle), 2 * kSame);
}

}  // namespace
