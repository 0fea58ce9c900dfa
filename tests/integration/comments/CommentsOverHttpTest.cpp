/*
 * Drives the comment list and the input bar through real HTTP requests to an in-process service,
 * then checks rows, cell text, prompts and the service's own log. A test starts the service, which
 * puts its address into the shared settings, shows the screen for a channel and waits for the
 * first ten rows. Network answers are awaited with runUntil(), while the list's timer moves on
 * through advance(). Run loop, application, keyboard and reachability are shared by the whole
 * process, so SetUp and TearDown put them back around a test.
 */
#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "Service.h"
#include "app/live/UICommentTableViewCell.h"
#include "app/service/TivoraComment.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/FilePath.h"
#include "support/CommentsStandIn.h"
#include "support/TestEnvironment.h"
#include "sys/Clock.h"
#include "sys/Files.h"
#include "sys/Json.h"
#include "sys/Reachability.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Keyboard.h"
#include "ui/Window.h"

namespace {

using orv::UICommentTableViewCell;

// The comment area on a stand-in screen against the demo service over HTTP. The main loop runs
// on a manual clock, so the list's 5-second refresh comes exactly when a test advances it.
class CommentsOverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        // The manual clock goes in before a screen exists, so the timers a list creates are
        // measured on it.
        sys::RunLoop::main().setClock(clock);
        ui::Application::shared().reset();
        ui::Keyboard::shared().reset();
        // With 2 the tests here reach the service; the offline test switches to 0 and gets the
        // connection prompt instead.
        sys::Reachability::setOverride(2);
    }
    void TearDown() override {
        // Screen and window are let go while the manual clock is still installed. The steady clock
        // comes back last, so later tests in the process do not inherit a clock that stands still.
        ui::Application::shared().reset();
        screen.reset();
        window.reset();
        sys::Reachability::setOverride(std::nullopt);
        sys::RunLoop::main().setClock(std::make_shared<sys::SteadyClock>());
    }
    void start(demo::Service::Options options = {}) {
        // If a test calls start() twice, this assignment destroys the earlier service before the
        // new one starts.
        service = std::make_unique<demo::Service>(options);
        auto error = service->start();
        ASSERT_FALSE(error) << *error;
        // The address is known only once the service has its port, so this follows start(), and
        // show() must come after it.
        sys::Settings::shared().set("rest-host", service->restBase());
    }
    void show(const std::string& channel) {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        screen = std::make_shared<standin::CommentsScreen>(channel);
        window->setRootViewController(orv::TivoraNavgationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        ASSERT_TRUE(screen->list());
    }
    static bool runUntil(const std::function<bool()>& pred, double seconds = 10) {
        return sys::RunLoop::main().runUntil(pred, seconds);
    }
    // Runs what has come due but does not wait for an answer from the service; callers follow it
    // with runUntil() when they expect one.
    void advance(double seconds) {
        clock->advance(seconds);
        sys::RunLoop::main().runUntilIdle();
    }
    size_t rows() const { return screen->list()->DataSourceArray().size(); }
    std::string row(size_t i) const { return screen->list()->DataSourceArray()[i]->content().value_or(""); }
    // A row without a cell, or with a cell of another class, gives an empty text rather than a
    // crash.
    std::string cellText(int i) const {
        auto cell = std::dynamic_pointer_cast<UICommentTableViewCell>(screen->list()->cellForRowAtIndexPath({0, i}));
        return cell ? cell->comment()->text() : "";
    }
    // The log has no "comment" entry until a post is recorded, hence the 0. A post answered by a
    // replacing fault does not count either.
    size_t commentPosts() const {
        auto log = service->log();
        return log.contains("comment") ? log["comment"].size() : 0;
    }
    // Looks at the list's own requests under key 1, not at posts from the bar. A list without a
    // distributor counts as idle.
    bool sending() const {
        const auto& owner = screen->list()->dataDistribute();
        return owner && owner->requestIDDir().count(1) == 1;
    }
    // Types a comment into the bar and sends it with Return.
    void post(const std::string& text) {
        auto& input = *screen->bar()->textView();
        ASSERT_TRUE(input.becomeFirstResponder());
        input.internalTextView()->insertText(text);
        input.internalTextView()->insertText("\n");
    }
    // The query must arrive percent-encoded. It goes through a separate client, so arming a fault
    // leaves no trace in the app's own requests.
    void fault(const std::string& query) {
        httplib::Client client("127.0.0.1", service->port());
        auto res = client.Get(("/demo/fault?" + query).c_str());
        ASSERT_TRUE(res && res->status == 200) << query;
    }
    // The service knows uid 10001 under this same name, so a comment posted here can be recognised
    // as the user's own when it comes back.
    static void signInAsDemoUser() {
        orv::LoginEntity user;
        user.setUid("10001");
        user.setName("演示观众");
        orv::LoginViewController::sharedInstance()->saveLoginInfo(user);
    }

    std::shared_ptr<sys::ManualClock> clock = std::make_shared<sys::ManualClock>();
    std::unique_ptr<demo::Service> service;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<standin::CommentsScreen> screen;
};

TEST_F(CommentsOverHttp, ScrollingPagesThroughTheChannelToItsEnd) {
    start();
    show("1");
    ASSERT_TRUE(runUntil([&] { return rows() == 10; }));
    EXPECT_EQ(row(0), "这届联赛水平很高（第27楼）");
    auto& list = *screen->list();
    // Channel 1 holds 27 comments at ten a page: 10 rows, then 20, then the last 7 make 27.
    for (size_t expected : {20u, 27u}) {
        SCOPED_TRACE(expected);
        // The offset is worked out anew on each turn because the page loaded before has made the
        // content taller. Loading starts inside this call, so isLoading() can be checked right
        // after it.
        list.setContentOffset({0, list.contentSize().height - 229});
        EXPECT_TRUE(list.isLoading());
        ASSERT_TRUE(runUntil([&] { return rows() == expected; }));
    }
    // Half a second stays short of the 5-second refresh, so the checks below see the list as
    // paging left it.
    advance(0.5);
    EXPECT_FALSE(list.hasMore());
    // This is the page to ask for next: three pages are loaded, so it stands at 4.
    EXPECT_EQ(list.currentPage(), 4);
    EXPECT_EQ(list.refreshLabel()->text(), "你已看完所有最新评论啦~");
    EXPECT_DOUBLE_EQ(list.refreshFooterView()->frame().y(), list.contentSize().height);
    list.setContentOffset({0, list.contentSize().height - 100});
    EXPECT_FALSE(sending());
    EXPECT_FALSE(list.isLoading());
}

TEST_F(CommentsOverHttp, PageOneIsCachedAndACacheLoadReadsItBack) {
    start();
    show("1");
    ASSERT_TRUE(runUntil([&] { return rows() == 10; }));
    auto path = orv::FilePath::defaultPath().getComment("1", "1");
    ASSERT_TRUE(path);
    EXPECT_TRUE(sys::Files::exists(*path));

    auto other = orv::UICommentTableView::initWithFrame({0, 203, 320, 255});
    other->loadData(0, std::string("1"));   // answered inside the call
    ASSERT_EQ(other->DataSourceArray().size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(other->DataSourceArray()[i]->content(), row(i)) << i;
    EXPECT_EQ(other->currentPage(), 2);
    // This list belongs to no screen, so its refresh timer is stopped by hand.
    other->destroyTimer();
}

TEST_F(CommentsOverHttp, AChatterCommentReachesTheTopOnATimerTick) {
    // The shipped data with a quicker chatter, so the test waits half a second, not eight.
    std::string data = test::freshFolder("demo-data");
    for (const char* file : {"channels.json", "schedule.json", "votes.json", "videos.json", "filters.json", "accounts.json"})
        ASSERT_TRUE(sys::Files::copy(demo::Service::defaultDataDir() + "/" + file, data + "/" + file));
    auto comments = sys::parseJson(*sys::Files::read(demo::Service::defaultDataDir() + "/comments.json"));
    ASSERT_TRUE(comments);
    (*comments)["chatter"]["everySeconds"] = 0.5;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before start() reads the folder.
    std::ofstream(data + "/comments.json") << comments->dump();
    start({data, ""});
    show("2");
    ASSERT_TRUE(runUntil([&] { return rows() == 10; }));
    std::string before = row(0);
    // The chatter runs on real time inside the service, so it needs a real sleep; advancing the
    // manual clock would only bring the list's refresh.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));   // the next chatter entry comes due
    advance(5);
    ASSERT_TRUE(runUntil([&] { return rows() == 10 && row(0) != before; }));
    std::set<std::string> chatter;
    for (const auto& c : (*comments)["chatter"]["comments"]) chatter.insert(c["content"].get<std::string>());
    EXPECT_TRUE(chatter.count(row(0))) << row(0);
}

TEST_F(CommentsOverHttp, APostedCommentShowsAtOnceAndComesBackFromTheServiceAsMine) {
    start();
    signInAsDemoUser();
    show("1");
    ASSERT_TRUE(runUntil([&] { return rows() == 10; }));
    const std::string text = "集成测试：这条评论从输入栏发出";
    post(text);
    // The new row is there before the service has answered: ten loaded rows plus the local one.
    EXPECT_EQ(rows(), 11u);
    EXPECT_EQ(row(0), text);
    EXPECT_EQ(cellText(0), "我:" + text);
    EXPECT_EQ(screen->bar()->textView()->text(), "");
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    ASSERT_TRUE(runUntil([&] { return commentPosts() == 1; }));

    advance(5);
    // Row 0 already holds the text, so the wait looks for the refreshed page instead: ten rows
    // again, with the former first comment pushed to second place.
    ASSERT_TRUE(runUntil([&] { return rows() == 10 && row(1) == "这届联赛水平很高（第27楼）"; }));
    EXPECT_EQ(row(0), text);
    EXPECT_EQ(cellText(0), "我:" + text);
    EXPECT_EQ(screen->list()->DataSourceArray()[0]->uid(), "10001");
}

TEST_F(CommentsOverHttp, APostTheServiceRefusesPutsTheTextBack) {
    // Two kinds of refusal: an HTML page with status 500, and a well-formed JSON answer with
    // status 200 whose "return" is "False".
    for (const char* body : {"html-error", "%7B%22return%22%3A%22False%22%7D"}) {
        SCOPED_TRACE(body);
        start();
        signInAsDemoUser();
        show("1");
        ASSERT_TRUE(runUntil([&] { return rows() == 10; }));
        fault(std::string("path=/rest/comment/report/&body=") + body);
        const std::string text = "这条评论会被服务器拒绝";
        post(text);
        EXPECT_EQ(rows(), 11u);
        ASSERT_TRUE(runUntil([&] { return screen->bar()->textView()->text() == text; }));
        EXPECT_TRUE(screen->bar()->sendButton()->enabled());

        advance(5);
        // The local row outlives the refusal and goes when the refresh brings page one without it,
        // from 11 rows back to 10.
        ASSERT_TRUE(runUntil([&] { return rows() == 10 && !sending(); }));
        EXPECT_NE(row(0), text);
        EXPECT_EQ(commentPosts(), 0u);
        // The second body needs a fresh screen and loop. Ending on SetUp() keeps the pair
        // balanced, as the framework calls TearDown() once more after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(CommentsOverHttp, OfflineTheTextStaysAndNothingIsSent) {
    start();
    signInAsDemoUser();
    show("1");
    ASSERT_TRUE(runUntil([&] { return rows() == 10; }));
    // The switch comes after the first page has loaded, so the row count can show that no local
    // row was added.
    sys::Reachability::setOverride(0);
    const std::string text = "没有网络时写下的评论";
    post(text);
    EXPECT_EQ(screen->bar()->textView()->text(), text);
    EXPECT_EQ(rows(), 10u);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    auto prompt = orv::TivPrompt::sharedInstance();
    ASSERT_FALSE(prompt->promptWaitingList().empty());
    EXPECT_EQ(prompt->promptWaitingList().front().subInfo, "网络连接失败，请检查重试");
    // Whatever might have gone out has had its time.
    sys::Reachability::setOverride(2);
    advance(5);
    ASSERT_TRUE(runUntil([&] { return !sending(); }));
    EXPECT_EQ(commentPosts(), 0u);
}

}  // namespace
