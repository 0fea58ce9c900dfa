/*
 * Walks a scripted user through the settings screens of the headless program while a demo service
 * answers on the local machine. The fixture starts the service and points the program at it before
 * a test; play() then writes the script to a file, runs it and remembers the output folder in out.
 * The picture and log checks read from that folder, so they work only after play(). What the
 * service received is read last, from its own log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "Service.h"
#include "app/network/AsynNetwork.h"
#include "app/shell/SettingViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "host/HeadlessHost.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/Json.h"
#include "sys/PercentEscape.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// The settings screen as the program shows it: the root of its own stack, in front.
class Delegate : public ui::ApplicationDelegate {
public:
    // The window is kept in a member because the launch callback returns while the screen must go
    // on living.
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window->setRootViewController(
            orv::TivoraNavgationController::initWithRootViewController(std::make_shared<orv::SettingViewController>()));
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window;
};

// A "fault" line that makes the next update check answer with this JSON body.
std::string updateAnswer(const sys::Json& body) {
    // The fields of a fault line are joined by "&", so the JSON is escaped as a query value; a "&"
    // or "=" inside it would otherwise end the field early.
    return "fault path=/rest/app/update/&body=" + orv::AsynNetwork::encodeQueryComponent(body.dump());
}

class SettingsTour : public ::testing::Test {
protected:
    // The service has to be running before its address is stored for the program. If the start
    // fails, the fatal assertion keeps the test body from running, while TearDown still does its
    // work.
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
        sys::Settings::shared().set("rest-host", service.restBase());
        // The override stands in for the real state of the machine's network, so the outcome does
        // not depend on where the test runs.
        sys::Reachability::setOverride(2);
    }
    // The override, the application and the main screen are shared by the whole process and are
    // put back here so that the next test starts from its own. The stored host may stay, since
    // SetUp writes it again each time.
    void TearDown() override {
        sys::Reachability::setOverride(std::nullopt);
        ui::Application::shared().reset();
        ui::Screen::setMainScreen(nullptr);
    }
    // Plays the tour into build/test-artefacts/<name>, where the pictures stay to be looked at.
    host::TourResult play(const std::string& name, const std::string& tourText) {
        // The script goes into a fresh folder of its own, apart from the pictures.
        std::string tour = test::freshFolder("tour") + "/" + name + ".tour";
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the host opens it.
        std::ofstream(tour) << tourText;
        out = std::string(ORV_BINARY_DIR) + "/test-artefacts/" + name;
        sys::Files::makeDirectories(out);
        return host::HeadlessHost::play(std::make_shared<Delegate>(), tour, out);
    }
    // A missing picture ends this helper at once, because its size could not be read; a picture
    // that is merely too small is reported and the loop goes on. The fatal assertion returns from
    // the helper only, not from the test that called it.
    void expectShots(std::initializer_list<const char*> shots) {
        for (const char* shot : shots) {
            auto png = sys::Files::read(out + "/" + shot + ".png");
            ASSERT_TRUE(png) << shot;
            EXPECT_GT(png->size(), 1000u) << shot;
        }
    }
    demo::Service service;
    std::string out;
};

TEST_F(SettingsTour, EveryStateOfSettingsUpdateFeedbackAboutAndAgreement) {
    std::string longNotes;
    // The line break goes in front of every note but the first, giving 14 lines with 13 breaks and
    // no empty line at the end.
    for (int i = 1; i <= 14; ++i) longNotes += (i > 1 ? "\n" : "") + std::to_string(i) + ". 第" + std::to_string(i) + "项改进";
    // The address is already percent-encoded here and updateAnswer() encodes the whole body once
    // more. Undoing that outer layer leaves the JSON with an address that is still encoded, which
    // is the form the program has to decode.
    const std::string download = "http%3A%2F%2F127.0.0.1%2Fdemo%2Fdownload";
    std::ostringstream tour;
    // Each fault line stands before the tap whose request it answers. The waits of 2.2 seconds let
    // one toast go before the next step, so that its picture shows a single message. Offline, the
    // text is expected right after the tap without a wait-for, because no answer has to arrive
    // first. In the form, three backspaces remove "abc"; without them the good address would be
    // typed behind it.
    tour << "wait-for 检查最新版本\n"
            "wait 0.4\n"
            "expect-screen SettingViewController\n"
            "shot settings\n"
            // The demo's own answer: its notes in the area, "立即更新" opens the download page.
            "tap 160 140\n"
            "wait-for 新版本1.1.0\n"
            "wait 0.4\n"
            "expect-text 直播画面切换更流畅\n"
            "shot update-alert\n"
            "tap 227 334\n"
            "wait 0.5\n"
         << updateAnswer({{"return", "True"}, {"version", "1.2.0"}, {"desc", longNotes}, {"url", download}}) << "\n"
         << "tap 160 140\n"
            "wait-for 新版本1.2.0\n"
            "wait 0.4\n"
            "shot long-notes-alert\n"
            "tap 92 379\n"
            "wait 0.5\n"
         << updateAnswer({{"return", "True"}, {"version", "1.3.0"}, {"desc", ""}, {"url", download}}) << "\n"
         << "tap 160 140\n"
            "wait-for 检查到新版本1.3.0，建议立即更新\n"
            "wait 0.4\n"
            "shot plain-alert\n"
            "tap 92 314\n"
            "wait 0.5\n"
         << updateAnswer({{"return", "False"}, {"errinfo", "没有新版本"}}) << "\n"
         << "tap 160 140\n"
            "wait-for 已经是最新版本\n"
            "wait 0.4\n"
            "shot newest-version\n"
            "wait 2.2\n"
            "fault path=/rest/app/update/&body=html-error\n"
            "tap 160 140\n"
            "wait-for 数据加载失败，请稍候重试\n"
            "wait 0.4\n"
            "shot failure-toast\n"
            "wait 2.2\n"
            "network none\n"
            "tap 160 140\n"
            "expect-text 网络不可用，请检查后重试\n"
            "wait 0.4\n"
            "shot offline-toast\n"
            "wait 2.2\n"
            "network wifi\n"
            // The feedback form: typing, a contact refused, then one sent.
            "tap 160 243\n"
            "wait 0.6\n"
            "expect-screen NewFeedbackViewController\n"
            "expect-text 您可以在此输入任何问题或意见\n"
            "shot feedback-empty\n"
            "type 画面偶尔卡顿&=#+ 中文\n"
            "shot feedback-typing\n"
            "tap 160 281\n"
            "type abc\n"
            "tap 160 322\n"
            "wait-for 请输入正确的联系方式\n"
            "wait 0.4\n"
            "shot feedback-bad-contact\n"
            "wait 2.2\n"
            "tap 160 281\n"
            "key backspace\nkey backspace\nkey backspace\n"
            "type fan@example.com\n"
            "tap 160 322\n"
            "wait 1.5\n"   // the answer over loopback, with room for a busy machine
            "shot feedback-sent\n"
            "tap 25 42\n"
            "wait 0.6\n"
            "expect-screen SettingViewController\n"
            // About and the agreement, top and end.
            "tap 160 287\n"
            "wait 0.6\n"
            "expect-screen AboutViewController\n"
            "expect-text 青岚互动科技有限公司\n"
            "shot about\n"
            "tap 25 42\n"
            "wait 0.6\n"
            "tap 160 331\n"
            "wait 0.6\n"
            "expect-screen UserAgreementController\n"
            "shot agreement-top\n"
            "drag 160 520 160 80 0.3\nwait 0.2\ndrag 160 520 160 80 0.3\nwait 0.2\n"
            "drag 160 520 160 80 0.3\nwait 0.2\ndrag 160 520 160 80 0.3\nwait 0.2\n"
            "drag 160 520 160 80 0.3\nwait 0.2\ndrag 160 520 160 80 0.3\nwait 1.5\n"
            "shot agreement-end\n"
            "tap 25 42\n"
            "wait 0.6\n"
            "expect-screen SettingViewController\n"
            "shot back-to-settings\n";
    // The result is checked before the pictures: a tour that stopped halfway lacks the later ones,
    // and its message says more than a missing file.
    auto result = play("tour_settings", tour.str());
    ASSERT_TRUE(result.ok) << result.message;
    expectShots({"settings", "update-alert", "long-notes-alert", "plain-alert", "newest-version", "failure-toast",
                 "offline-toast", "feedback-empty", "feedback-typing", "feedback-bad-contact", "feedback-sent", "about",
                 "agreement-top", "agreement-end", "back-to-settings"});

    // "立即更新" handed the decoded download address on, once; nothing else was opened.
    auto log = sys::Files::read(out + "/tour.log").value_or("");
    // Version 1.1.0 is the demo's own answer, the only one of the three alerts whose download
    // button the tour taps. The alerts for 1.2.0 and 1.3.0 are closed with the other button and
    // must leave no such line.
    std::string line = "open URL " + service.restBase() + "/demo/download?version=1.1.0\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // The first and the last match being at the same place means there is just one. Both searches
    // also agree when there is no match at all, so this check needs the one before it.
    EXPECT_EQ(log.find("open URL"), log.rfind("open URL")) << log;

    // One feedback arrived, the one with a good contact, whole and in the order the server reads.
    auto feedback = service.log()["feedback"];
    // Fatal, because the lines below index the first entry. A size of one also shows that the try
    // with the contact "abc" never reached the service.
    ASSERT_EQ(feedback.size(), 1u) << feedback.dump();
    EXPECT_EQ(feedback[0]["query"]["problem"], "画面偶尔卡顿&=#+ 中文");
    EXPECT_EQ(feedback[0]["query"]["contactType"], "email");
    // The query above holds decoded values; the raw text shows the order of the parameters and the
    // escaping, such as "@" sent as %40. The "&", "=" and "#" typed into the problem must arrive
    // escaped, or they would split it into further parameters.
    EXPECT_EQ(feedback[0]["raw"],
              "contact=fan%40example.com&problem=" + orv::AsynNetwork::encodeQueryComponent("画面偶尔卡顿&=#+ 中文") +
                  "&contactType=email&ver=1.0.2&cli=iphone");
}

TEST_F(SettingsTour, TheSmallScreenFormScrollsToTheContact) {
    // The setting is written first and the current screen dropped after it, so that the screen the
    // delegate asks for at launch is made with the new size.
    sys::Settings::shared().set("screen", "3.5");
    ui::Screen::setMainScreen(nullptr);
    auto result = play("tour_settings_small",
                       "wait-for 意见反馈\n"
                       "tap 160 243\n"
                       "wait 0.6\n"
                       "expect-screen NewFeedbackViewController\n"
                       "tap 160 179\n"
                       "type 回放没有声音\n"
                       "tap 160 327\n"
                       "wait 0.6\n"
                       "expect-text 邮箱/QQ/手机\n"
                       "shot feedback-small-contact\n");
    // The setting outlives the test, so it is put back before the assertions, which may leave the
    // function early.
    sys::Settings::shared().set("screen", "4");
    ASSERT_TRUE(result.ok) << result.message;
    expectShots({"feedback-small-contact"});
}

}  // namespace
