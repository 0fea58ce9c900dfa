// The tours of tours/ played through the built program, as `make tour` plays them: headless, the
// network pinned to Wi-Fi, no sound. The main road and the start failure use the program's own
// in-process demo service; the other tours point the program at a demo service this test runs,
// so that what the pictures cannot show (statistics, votes, comments, feedback) is read from the
// service's log afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Service.h"
#include "gfx/ImageCodec.h"
#include "sys/Files.h"

namespace {

const std::string kProgram = std::string(ORV_BINARY_DIR) + "/src/orvaline";

// Kept with the build so the pictures can be looked at after the run.
std::string artefacts(const std::string& folder) { return std::string(ORV_BINARY_DIR) + "/test-artefacts/" + folder; }

void clear(const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Plays tours/<tour> headless on the given data folder, with extra options; the exit status.
int play(const std::string& tour, const std::string& data, const std::string& out, const std::string& options = "") {
    sys::Files::makeDirectories(out);
    std::string command = "'" + kProgram + "' --headless --network wifi --audio none --data-dir '" + data + "' --tour '" +
                          std::string(ORV_SOURCE_DIR) + "/tours/" + tour + "' --out '" + out + "' " + options + " 2>'" +
                          out + "/stderr.txt'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Why a tour failed: the tour player's message is the program's last word on standard error.
std::string why(const std::string& out) { return sys::Files::read(out + "/stderr.txt").value_or("(no output)"); }

void expectShots(const std::string& folder, const std::vector<const char*>& shots) {
    for (const char* shot : shots) {
        auto png = sys::Files::read(folder + "/" + shot + ".png");
        ASSERT_TRUE(png) << folder << "/" << shot;
        EXPECT_GT(png->size(), 1000u) << shot;
    }
}

gfx::Image shot(const std::string& folder, const std::string& name) {
    auto image = gfx::ImageCodec::decodeFile(folder + "/" + name + ".png", 2);
    EXPECT_TRUE(image) << folder << "/" << name;
    return image ? *image : gfx::Image::blank(640, 1136, 2);
}

// Distinct colours in a rectangle of window points: a video frame or a poster has many, a plain
// panel or a cover few.
size_t colours(const gfx::Image& picture, gfx::Rect points) {
    double s = picture.scale();
    std::set<uint32_t> seen;
    for (int y = int(points.y() * s); y < int(points.maxY() * s); y += 2)
        for (int x = int(points.x() * s); x < int(points.maxX() * s); x += 2) seen.insert(picture.pixelAt(x, y));
    return seen.size();
}

TEST(ProgramTour, TheMainRoadOnAnEmptyThenAWarmCache) {
    std::string root = artefacts("tour_main_road");
    std::string data = root + "/data";
    clear(data);
    for (const char* pass : {"empty-cache", "warm-cache"}) {
        std::string out = root + "/" + pass;
        clear(out);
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
    std::string out = artefacts("tour_main_road") + "/start-failure";
    clear(out);
    ASSERT_EQ(play("start-failure.tour", out + "/data", out), 0) << why(out);
    expectShots(out, {"failure-toast", "retry-cover", "retried"});
}

// The program against a demo service of the test's own.
class ServiceTour : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
    }
    // Plays tours/<name>.tour into build/test-artefacts/<folder> on a fresh data folder.
    void playTour(const std::string& name, const std::string& folder, const std::string& options = "") {
        out = artefacts(folder);
        clear(out);
        std::string hosts = "--rest-host " + service.restBase() + " --list-host " + service.listBase() + " --stat-host " +
                            service.statBase() + " --push-host " + service.pushBase() + " ";
        status = play(name + ".tour", out + "/data", out, hosts + options);
    }
    gfx::Image picture(const std::string& name) { return shot(out, name); }
    // The statistics reports of one kind for one channel, as the service logged them.
    size_t reports(const std::string& kind, const std::string& channel) {
        size_t n = 0;
        auto log = service.log();
        for (const auto& entry : log["stat"])
            n += entry["path"] == "/stat/ecom_mobile/" + kind && entry["query"].value("ih", "") == channel;
        return n;
    }

    demo::Service service;
    std::string out;
    int status = -1;
};

TEST_F(ServiceTour, LiveScreenCoverAlertPlayingFullScreenAndTheCoverAfterALoss) {
    playTour("live-screen", "tour_live_screen");
    ASSERT_EQ(status, 0) << why(out);
    expectShots(out, {"live-cover", "live-cellular-alert", "live-cover-after-stop", "live-playing", "live-full-screen",
                      "live-cover-after-loss", "live-after-return"});
    gfx::Rect player{0, 64, 320, 180};
    size_t cover = colours(picture("live-cover"), player);
    EXPECT_EQ(colours(picture("live-cover-after-stop"), player), cover) << "\"停止观看\" leaves the cover";
    EXPECT_GT(colours(picture("live-playing"), player), cover) << "a video frame in the player area";
    // The turned picture covers the window: the band under the portrait player area is picture too.
    EXPECT_GT(colours(picture("live-full-screen"), {0, 300, 320, 200}), 20u);
    EXPECT_EQ(colours(picture("live-cover-after-loss"), player), cover);
    // Off for good behind the cover after network wifi, background and foreground: the cover
    // still shows and only the Wi-Fi play tap reported its first buffer.
    EXPECT_EQ(colours(picture("live-after-return"), player), cover);
    EXPECT_EQ(reports("hbuffer", "1"), 1u) << service.log()["stat"].dump();
}

TEST_F(ServiceTour, TheRadioPlaysAtOnceAndAgainAfterTheNetworkReturns) {
    playTour("live-radio", "tour_live_radio");
    ASSERT_EQ(status, 0) << why(out);
    expectShots(out, {"radio-playing", "radio-back"});
    EXPECT_GE(reports("hbuffer", "4"), 2u) << "the stream buffered again after the network came back: "
                                           << service.log()["stat"].dump();
}

TEST_F(ServiceTour, VotesThenTheExpandedListRaisedInputLimitToastAndAPost) {
    playTour("comments-votes", "tour_comments_votes");
    ASSERT_EQ(status, 0) << why(out);
    expectShots(out, {"vote-strip", "vote-popup", "vote-result", "vote-popup-long", "comment-list", "input-raised",
                      "limit-toast", "comment-posted"});
    // The sign-in, the vote and the post reached the service once each; the post by the viewer
    // the form signed in.
    auto log = service.log();
    EXPECT_EQ(log["vote"].size(), 1u) << log["vote"].dump();
    ASSERT_EQ(log["comment"].size(), 1u) << log["comment"].dump();
    EXPECT_EQ(log["comment"][0]["query"].value("uid", ""), "10001") << log["comment"].dump();
}

TEST_F(ServiceTour, LibraryListDropDownsPagingPlayerAndFilterPanel) {
    playTour("library", "tour_library");
    ASSERT_EQ(status, 0) << why(out);
    expectShots(out, {"list", "order-dropdown", "history-dropdown", "pull-to-refresh", "load-more", "last-page",
                      "player-landscape", "list-again", "filter-panel", "empty-result"});
    // Posters in the list (the first row's picture at its left), moving frames in the player.
    gfx::Rect poster{8, 106, 100, 79};
    EXPECT_GT(colours(picture("list"), poster), 50u);
    EXPECT_GT(colours(picture("list-again"), poster), 50u);
    EXPECT_GT(colours(picture("player-landscape"), {60, 150, 200, 260}), 20u);
    // 网球 with 本地 lists nothing: where the rows were, the list's plain ground.
    EXPECT_LT(colours(picture("empty-result"), {0, 100, 320, 400}), 10u);
}

TEST_F(ServiceTour, SettingsUpdateFeedbackAboutAndAgreement) {
    playTour("settings", "tour_settings");
    ASSERT_EQ(status, 0) << why(out);
    expectShots(out, {"settings", "update-alert", "long-notes-alert", "plain-alert", "newest-version", "failure-toast",
                      "offline-toast", "feedback-empty", "feedback-typing", "feedback-bad-contact", "feedback-sent",
                      "about", "agreement-top", "agreement-end", "back-to-settings", "back-to-menu"});

    // "立即更新" handed the decoded download address on, once; nothing else was opened.
    auto log = sys::Files::read(out + "/tour.log").value_or("");
    std::string line = "open URL " + service.restBase() + "/demo/download?version=1.1.0\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("open URL"), log.rfind("open URL")) << log;

    // One feedback arrived, the one with a good contact, whole and in the order the server reads.
    auto feedback = service.log()["feedback"];
    ASSERT_EQ(feedback.size(), 1u) << feedback.dump();
    EXPECT_EQ(feedback[0]["query"]["problem"], "画面偶尔卡顿&=#+ 中文");
    EXPECT_EQ(feedback[0]["query"]["contact"], "fan@example.com");
    EXPECT_EQ(feedback[0]["query"]["contactType"], "email");
}

TEST_F(ServiceTour, TheSmallScreenFeedbackFormScrollsToTheContact) {
    playTour("settings-small", "tour_settings_small", "--screen 3.5");
    ASSERT_EQ(status, 0) << why(out);
    expectShots(out, {"feedback-small-contact"});
}

}  // namespace
