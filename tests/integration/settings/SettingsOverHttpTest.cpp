/*
 * Puts the settings screen in front of a demo service over HTTP and checks what the user sees and
 * what the service receives. The fixture starts the service, stores its address under "rest-host"
 * and then shows the screen. A test may first arm a canned answer through the service's fault
 * address; it then taps a row and runs the main loop until an alert or a toast appears. Steps
 * within one test are separated by settle(), because a toast left over from one step would end the
 * next step's wait at once.
 */
#include <gtest/gtest.h>

#include "Service.h"
#include "app/network/AsynNetwork.h"
#include "app/shell/NewFeedbackViewController.h"
#include "app/shell/UIUpdateAlertView.h"
#include "app/shell/UpdateReminder.h"
#include "sys/Http.h"
#include "sys/Json.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "unit/settings/SettingsFixture.h"

namespace {

class SettingsOverHttp : public settings::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
        sys::Settings::shared().set("rest-host", service.restBase());
        showSettings();
    }
    // The query is appended as it stands, so values in it must already be percent-encoded. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    void fault(const std::string& query) {
        sys::HttpRequest request;
        request.url = service.restBase() + "/demo/fault?" + query;
        ASSERT_EQ(sys::Http::shared().perform(request).status, 200) << query;
    }
    // Encoding the dumped JSON keeps any & or = inside it from being read as a further query
    // parameter.
    void updateAnswers(const sys::Json& body) {
        fault("path=/rest/app/update/&body=" + orv::AsynNetwork::encodeQueryComponent(body.dump()));
    }
    bool until(const std::function<bool()>& pred) { return sys::RunLoop::main().runUntil(pred, 20); }
    // Lets the toasts and alerts of one step go before the next.
    void settle() { advance(3); }
    // Waits for either outcome, since a check may end in a toast alone. Null means "no alert",
    // whether a toast came or the 20 seconds ran out, so a caller expecting no alert must also
    // look at the toast's text.
    ui::AlertView* check() {
        tapRow("检查最新版本");
        if (!until([&] { return !alerts().empty() || !toast().empty(); })) return nullptr;
        advance(0.5);
        return alerts().empty() ? nullptr : alerts().back();
    }
    demo::Service service;
};

TEST_F(SettingsOverHttp, TheDemoAnswerShowsItsNotesAndUpdateOpensTheDecodedDownloadAddress) {
    // The cast gives null both for a missing alert and for one of the plain type, so the next line
    // covers both.
    auto* alert = dynamic_cast<orv::UIUpdateAlertView*>(check());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "新版本1.1.0");
    EXPECT_EQ(alert->textView()->text(),
              "1. 新增赛事开赛提醒\n2. 直播画面切换更流畅\n3. 点播列表支持按地区筛选\n4. 修复若干已知问题");
    alert->buttonAtIndex(1)->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_EQ(opened, std::vector<std::string>{service.restBase() + "/demo/download?version=1.1.0"});
    EXPECT_EQ(toast(), "");
}

TEST_F(SettingsOverHttp, FaultBodiesGiveThePlainAlertTheCappedAreaTheNewestVersionAndTheFailureToast) {
    std::string longNotes = "1";
    for (int i = 2; i <= 20; ++i) longNotes += "\n" + std::to_string(i);
    // An empty "desc" selects the plain alert, even though a "url" is present.
    updateAnswers({{"return", "True"}, {"version", "2.0"}, {"desc", ""}, {"url", "x"}});
    ui::AlertView* plain = check();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title(), "检查更新");
    EXPECT_EQ(plain->message(), "检查到新版本2.0，建议立即更新");
    plain->buttonAtIndex(0)->sendActionsForControlEvents(ui::TouchUpInside);
    settle();

    updateAnswers({{"return", "True"}, {"version", "2.1"}, {"desc", longNotes}});
    auto* capped = dynamic_cast<orv::UIUpdateAlertView*>(check());
    ASSERT_TRUE(capped);
    // Twenty lines of notes do not stretch the text area beyond 177 points; the alert adds 112
    // around it, which makes 289.
    EXPECT_EQ(capped->textView()->frame().height(), 177);
    EXPECT_EQ(capped->frame().height(), 289);
    capped->buttonAtIndex(0)->sendActionsForControlEvents(ui::TouchUpInside);
    settle();

    struct Case { std::string faultQuery; const char* toastText; };
    const Case cases[] = {
        {"path=/rest/app/update/&body=" + orv::AsynNetwork::encodeQueryComponent(R"({"return":"False","errinfo":"无"})"),
         "已经是最新版本"},
        {"path=/rest/app/update/&body=html-error", "数据加载失败，请稍候重试"},
        {"path=/rest/app/update/&body=truncated-json", "数据加载失败，请稍候重试"},
        {"path=/rest/app/update/&body=not%20json", "数据加载失败，请稍候重试"},
    };
    // Only the well-formed "False" answer counts as being up to date; the other three bodies share
    // the failure toast. Because their texts are equal, settle() at the end of each round is what
    // proves that every toast is a new one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faultQuery);
        fault(c.faultQuery);
        EXPECT_FALSE(check());
        EXPECT_EQ(toast(), c.toastText);
        settle();
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(SettingsOverHttp, TwoChecksInARowShowOneAlertAndNoToast) {
    tapRow("检查最新版本");
    tapRow("检查最新版本");
    EXPECT_EQ(toast(), "");   // the first one's cancellation said nothing
    ASSERT_TRUE(until([&] { return !alerts().empty(); }));
    // The predicate never holds, so the loop runs for the full 0.3 seconds and a late second
    // answer has time to show itself.
    sys::RunLoop::main().runUntil([] { return false; }, 0.3);
    advance(0.5);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(toast(), "");
}

TEST_F(SettingsOverHttp, FeedbackArrivesWholeInTheServersOrder) {
    tapRow("意见反馈");
    advance(1);
    auto form = std::dynamic_pointer_cast<orv::NewFeedbackViewController>(stack->viewControllers().back());
    ASSERT_TRUE(form);
    // These characters have a meaning in a query or lie outside ASCII, so the text arrives whole
    // only if it is escaped: & becomes %26, = %3D, # %23, + %2B, and the space %20.
    form->txtProblemContent()->setText("比分&=#+ 中文");
    form->txtContact()->setText("fan@example.com");
    form->onClick(*form->button());
    ASSERT_TRUE(until([&] { return form->coverView() != nullptr; }));
    auto entries = service.log()["feedback"];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["query"]["problem"], "比分&=#+ 中文");
    EXPECT_EQ(entries[0]["query"]["contactType"], "email");
    EXPECT_EQ(entries[0]["raw"], "contact=fan%40example.com&problem=%E6%AF%94%E5%88%86%26%3D%23%2B%20%E4%B8%AD%E6%96%87"
                                 "&contactType=email&ver=1.0.2&cli=iphone");
}

TEST_F(SettingsOverHttp, WithTheServiceStoppedEachRequestToastsItsFailure) {
    tapRow("意见反馈");
    advance(1);
    auto form = std::dynamic_pointer_cast<orv::NewFeedbackViewController>(stack->viewControllers().back());
    ASSERT_TRUE(form);
    // Stopped only after the form is open, so it is the submission that meets the dead address.
    service.stop();
    form->txtProblemContent()->setText("没有声音");
    form->onClick(*form->button());
    ASSERT_TRUE(until([&] { return !toast().empty(); }));
    ui::View* over = nullptr;
    EXPECT_EQ(toast(&over), "数据提交失败，请稍后重试");
    EXPECT_EQ(over, window.get());
    // The submission's toast must be gone before check(), which returns on any toast.
    settle();

    form->goBack();
    advance(1);
    EXPECT_FALSE(check());
    EXPECT_EQ(toast(), "数据加载失败，请稍候重试");
}

}  // namespace
