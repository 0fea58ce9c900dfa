/*
 * Covers the stored sign-in record and the screen that creates it. The LoginStore tests work on
 * the property list file itself: what counts as signed out, how soon a change of the file is
 * noticed, and how saving merges with keys already there. The PageCheckTest tests present the
 * screen over a root controller and ask it about page addresses as a web view would, with a demo
 * service answering. Both meet in the file: a successful page check writes the record that
 * getLoginInfo() then reads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Accounts.h"
#include "Service.h"
#include "ShellFixture.h"
#include "app/shell/LoginEntity.h"
#include "app/shell/LoginInfoFile.h"
#include "app/shell/LoginViewController.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/ModelessAlert.h"
#include "app/utility/TivPrompt.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/HttpCookieStore.h"
#include "sys/Paths.h"
#include "ui/Label.h"

namespace {

using orv::LoginViewController;

std::string path() { return LoginViewController::getLoginInfoPlistPath(); }
void writeFile(const std::string& text) {
    // The folder has to exist before the file can be written into it.
    sys::Files::makeDirectories(sys::Paths::shared().documents());
    ASSERT_TRUE(sys::Files::writeAtomically(path(), text, sys::Files::Durability::UserData));
}
// Wraps key and value lines into a complete property list, so a test spells out nothing but the
// entries it is about.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// Nothing that fails to give a record may look like a user. The cases are an empty file, plain
// text, an empty dictionary, a list cut off before its end, an array in place of the dictionary
// and an unknown entity inside a value.
TEST(LoginStore, UnreadableOrEmptyFilesReadAsSignedOut) {
    auto login = LoginViewController::sharedInstance();
    const char* cases[] = {"", "garbage", "<plist version=\"1.0\"><dict></dict></plist>",
                           "<plist><dict><key>uid</key><string>1</string>", "<plist><array/></plist>",
                           "<plist><dict><key>uid</key><string>a &bogus; b</string></dict></plist>"};
    EXPECT_FALSE(login->getLoginInfo());   // no file
    for (const char* text : cases) {
        writeFile(text);
        EXPECT_FALSE(login->getLoginInfo()) << text;
    }
}

TEST(LoginStore, EveryChangeOfTheFileIsSeenAndEachCallGetsItsOwnRecord) {
    auto login = LoginViewController::sharedInstance();
    // One-character ids keep the files the same size, which the rewrite below depends on.
    auto user = [](const char* uid) { return plist(std::string("<key>uid</key><string>") + uid + "</string>\n"); };
    writeFile(user("1"));
    auto first = login->getLoginInfo();
    ASSERT_TRUE(first);
    // Changes a returned record; the next call must still give "1", so callers get copies and not
    // a shared object.
    first->setUid(std::string("changed by a caller"));
    EXPECT_EQ(login->getLoginInfo()->uid(), "1");

    // Rewritten in place with the same size: the modification time tells.
    std::string same = user("2");
    // Makes sure the size cannot give the change away, which leaves the modification time as the
    // sign.
    ASSERT_EQ(same.size(), user("1").size());
    { std::ofstream(path(), std::ios::trunc) << same; }
    auto stamp = sys::Files::stamp(path());
    ASSERT_TRUE(stamp);
    EXPECT_EQ(login->getLoginInfo()->uid(), "2");
    writeFile(user("3"));   // replaced: a new inode
    EXPECT_EQ(login->getLoginInfo()->uid(), "3");
    sys::Files::remove(path());
    EXPECT_FALSE(login->getLoginInfo());
    // Writes the same text as before the removal: neither the signed-out result nor the older
    // record may stand in for a fresh look.
    writeFile(user("3"));
    EXPECT_EQ(login->getLoginInfo()->uid(), "3");
}

// signedInUid() may lag behind the file for a short window, unlike getLoginInfo(). Writing, saving
// and removing from inside this process must show at once all the same.
TEST(LoginStore, TheRowsUidFollowsThisProcessAtOnceAndOthersWithinTheWindow) {
    auto login = LoginViewController::sharedInstance();
    auto user = [](const char* uid) { return plist(std::string("<key>uid</key><string>") + uid + "</string>\n"); };
    sys::Files::remove(path());
    EXPECT_FALSE(login->signedInUid());
    writeFile(user("1"));
    EXPECT_EQ(login->signedInUid(), "1");
    orv::LoginEntity other;
    other.setUid(std::string("2"));
    login->saveLoginInfo(other);
    EXPECT_EQ(login->signedInUid(), "2");
    sys::Files::remove(path());
    EXPECT_FALSE(login->signedInUid());

    // Another process edits the file in place: nothing here counts it, so it shows once the window
    // has passed.
    writeFile(user("3"));
    // This read puts "3" in place before the outside edit, so the later "4" can come only from a
    // new look at the file.
    ASSERT_EQ(login->signedInUid(), "3");
    { std::ofstream(path(), std::ios::trunc) << user("4"); }
    // Waits in real time, since advance() plays no part here, and goes 0.05 seconds past the
    // window to stay clear of its edge.
    std::this_thread::sleep_for(std::chrono::duration<double>(LoginViewController::kOutsideChangeSeconds + 0.05));
    EXPECT_EQ(login->signedInUid(), "4");
    sys::Files::remove(path());
}

TEST(LoginStore, SaveReadBackAndKeepOtherKeys) {
    auto login = LoginViewController::sharedInstance();
    orv::LoginEntity user;
    user.setUid(std::string("1001"));
    // The ampersand and the angle brackets have to be escaped in the file and come back unchanged.
    user.setName(std::string("张三 & <co>"));
    login->saveLoginInfo(user);
    auto read = login->getLoginInfo();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->uid(), "1001");
    EXPECT_EQ(read->name(), "张三 & <co>");
    auto dictionary = orv::LoginInfoFile::read(path());
    ASSERT_TRUE(dictionary);
    ASSERT_EQ(dictionary->size(), 2u);
    // The name is stored under "username", not under the name of the property.
    EXPECT_EQ((*dictionary)[1].key, "username");

    // Mixes a text, a number, an old uid and a nested dictionary, so that saving has to replace
    // one key, add another and carry the rest along.
    writeFile(plist("<key>theme</key><string>dark</string>\n<key>count</key><integer>3</integer>\n"
                    "<key>uid</key><string>old</string>\n<key>nested</key><dict><key>a</key><dict/></dict>\n"));
    orv::LoginEntity next;
    next.setUid(std::string("2002"));
    next.setName(std::string("李四"));
    login->saveLoginInfo(next);
    dictionary = orv::LoginInfoFile::read(path());
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(orv::LoginInfoFile::textFor(*dictionary, "theme"), "dark");
    EXPECT_EQ(orv::LoginInfoFile::textFor(*dictionary, "uid"), "2002");
    EXPECT_EQ(orv::LoginInfoFile::textFor(*dictionary, "username"), "李四");
    std::string text = *sys::Files::read(path());
    // Looked up in the raw text to show that the number is still an integer element and was not
    // rewritten as a string.
    EXPECT_NE(text.find("<integer>3</integer>"), std::string::npos) << text;
    EXPECT_NE(text.find("<key>nested</key>"), std::string::npos) << text;

    // A garbage file is replaced by exactly the two keys; a missing name is left out.
    writeFile("garbage");
    orv::LoginEntity bare;
    bare.setUid(std::string("3"));
    login->saveLoginInfo(bare);
    dictionary = orv::LoginInfoFile::read(path());
    ASSERT_TRUE(dictionary);
    // One entry: nothing survives from the unreadable text, and the missing name leaves no empty
    // "username" behind.
    ASSERT_EQ(dictionary->size(), 1u);
    read = login->getLoginInfo();
    EXPECT_EQ(read->uid(), "3");
    EXPECT_FALSE(read->name());

    sys::Files::remove(path());   // the menu's sign-out
    EXPECT_FALSE(login->getLoginInfo());
}

// The sign-in screen presented over a root screen, checking pages of the demo service.
class PageCheckTest : public shell::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_FALSE(service.start(test::freePort()));
        // The REST host must be known before a page is checked, because the screen treats that
        // host differently from others.
        sys::Settings::shared().set("rest-host", service.restBase());
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // An object of its own, separate from sharedInstance(); the two share the file.
        login = std::make_shared<LoginViewController>();
        root->presentViewController(orv::TivoraNavgationController::initWithRootViewController(login), false);
        settle();
    }
    // Alternates the main loop with the fixture's time so that answers and animations both get on.
    // Five rounds make a quarter of a second on the loop and half a second of advance, well below
    // the two seconds the success message stays.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            sys::RunLoop::main().runUntil([] { return false; }, 0.05);
            advance(0.1);
        }
    }
    void fault(const std::string& p, const std::string& body) {
        // Replaces the answer of one path of the service with the given body and status 200.
        sys::HttpRequest request;
        request.url = service.restBase() + "/demo/fault?path=" + p + "&status=200&body=" + body;
        ASSERT_EQ(sys::Http::shared().perform(request).status, 200);
    }
    // Asks the question a web view asks before it loads a page: true lets the page load, false
    // keeps it from loading.
    bool check(const std::string& url) {
        ui::WebView web;
        ui::WebViewRequest request;
        request.url = url;
        request.followRedirects = false;
        return login->webViewShouldStartLoadWithRequest(web, request, ui::WebViewNavigationType::Other);
    }
    bool presented() const { return root->presentedViewController() != nullptr; }
    std::string toast() const {
        // The prompt is shared, so its alert can outlast its showing; without a superview it is
        // not on screen and counts as no toast.
        auto alert = orv::TivPrompt::sharedInstance()->modeAlert();
        return alert && alert->superview() ? alert->textView()->text() : "";
    }

    demo::Service service;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<LoginViewController> login;
};

TEST_F(PageCheckTest, PagesThatAreShownOrCloseTheScreen) {
    struct Case { std::string url; bool allowed; bool closes; };
    std::string rest = service.restBase(), other = service.loginBase();
    // Only an answer from the REST host can close the screen. The "True" from another host and the
    // address without a server leave it open, and both the 404 and the "False" close it. In none
    // of the five is the page kept from loading or a user stored.
    const Case cases[] = {
        {other + "/weibo/authorize", true, false},            // HTML
        {other + "/weibo/impostor", true, false},             // "True" from another host
        {"http://127.0.0.1:" + std::to_string(test::freePort()) + "/rest/x", true, false},   // no server
        {rest + "/rest/weibo/expired", true, true},           // 404
        {rest + "/rest/weibo/denied", true, true},            // "False"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Guards the cases against each other: without a presented screen, a closing case would
        // pass for nothing.
        ASSERT_TRUE(presented());
        EXPECT_EQ(check(c.url), c.allowed);
        settle();
        EXPECT_EQ(presented(), !c.closes);
        EXPECT_FALSE(login->getLoginInfo());
        EXPECT_EQ(toast(), "");
        // A case that closed the screen used it up, so the next one gets a new controller
        // presented over the same root.
        if (c.closes) {
            login = std::make_shared<LoginViewController>();
            root->presentViewController(orv::TivoraNavgationController::initWithRootViewController(login), false);
            settle();
        }
    }
}

TEST_F(PageCheckTest, RestHostSuccessSignsInAndClosesTwoSecondsLater) {
    // False because the screen takes this answer for itself and the page is not to be shown. The
    // record is already stored when the call returns.
    EXPECT_FALSE(check(service.restBase() + "/rest/weibo/callback?code=" + demo::Accounts::codeFor("demo")));
    // Read through the shared object and not the one that signed in, so the record must have gone
    // through the file.
    auto user = LoginViewController::sharedInstance()->getLoginInfo();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->uid() && !user->uid()->empty());
    EXPECT_TRUE(user->name());
    EXPECT_EQ(toast(), "登录成功");
    // No settle() before this, as it would add half a second. 1.9 seconds are still short of the
    // two, and 0.2 more bring it to 2.1, past the closing time.
    advance(1.9);
    EXPECT_TRUE(presented());
    advance(0.2);
    settle();
    EXPECT_FALSE(presented());
}

// The uid decides. Numbers are taken as text (42 becomes "42") and a missing name stays missing,
// but with a missing or empty uid nothing is stored and no message appears. The screen closes in
// all four cases.
TEST_F(PageCheckTest, SuccessAnswersWithOddUsers) {
    struct Case { const char* body; std::optional<std::string> uid; std::optional<std::string> name; };
    const Case cases[] = {
        {R"({"return":"True","uid":42,"name":7})", "42", "7"},
        {R"({"return":"True","uid":"9"})", "9", std::nullopt},
        {R"({"return":"True","name":"nobody"})", std::nullopt, std::nullopt},
        {R"({"return":"True","uid":"","name":"nobody"})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Clears the record of the case before, which would otherwise hide that a case without a
        // uid stores nothing.
        sys::Files::remove(path());
        // This path normally answers "False"; the planted body turns it into a success.
        fault("/rest/weibo/denied", c.body);
        EXPECT_FALSE(check(service.restBase() + "/rest/weibo/denied"));
        auto user = LoginViewController::sharedInstance()->getLoginInfo();
        EXPECT_EQ(user != nullptr, c.uid.has_value());
        if (user) {
            EXPECT_EQ(user->uid(), c.uid);
            EXPECT_EQ(user->name(), c.name);
            EXPECT_EQ(toast(), "登录成功");
        } else {
            EXPECT_EQ(toast(), "");
        }
        // Longer than the two seconds a success waits, so one wait serves both kinds of outcome.
        advance(2.5);
        settle();
        EXPECT_FALSE(presented());
        login = std::make_shared<LoginViewController>();
        root->presentViewController(orv::TivoraNavgationController::initWithRootViewController(login), false);
        settle();
    }
}

TEST_F(PageCheckTest, ClosingTheScreenDropsTheCookies) {
    sys::HttpCookie cookie;
    cookie.name = "SUB";
    cookie.value = "1";
    // The domain has to match the demo service's address, or the lookups below would not find the
    // cookie in the first place.
    cookie.domain = "127.0.0.1";
    cookie.path = "/";
    sys::HttpCookieStore::shared().setCookie(cookie);
    // Proves that the cookie is there beforehand; without this the empty result at the end would
    // say nothing.
    ASSERT_FALSE(sys::HttpCookieStore::shared().cookiesForUrl(service.restBase() + "/").empty());
    // The button closes the screen, the reset gives up the test's own reference and settle() lets
    // the closing finish, all before the cookies are looked up again.
    login->leftButtonClickHandler();
    login.reset();
    settle();
    EXPECT_FALSE(presented());
    EXPECT_TRUE(sys::HttpCookieStore::shared().cookiesForUrl(service.restBase() + "/").empty());
}

}  // namespace
