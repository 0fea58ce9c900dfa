/*
 * Runs a whole web view against a site kept in memory. A load asks the delegate, then calls the
 * fetcher, whose answer comes back through the main run loop; a redirect goes through the same
 * steps again. The fixture's load and tapBox drain that loop, so the page is settled when they
 * return, whereas a direct loadRequest leaves the answer waiting. The tests compare two records:
 * the URLs the delegate was asked about and the requests that were fetched. A refused URL appears
 * in the first but not in the second.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/WebViewTaps.h"
#include "sys/RunLoop.h"
#include "ui/WebView.h"

namespace {

using ui::WebView;
using ui::WebViewNavigationType;
using ui::WebViewRequest;
using ui::WebViewResponse;

// A small site held in memory: answers by "METHOD url", asynchronously like the network.
struct Site {
    std::map<std::string, WebViewResponse> pages;
    std::vector<WebViewRequest> fetched;

    void page(const std::string& key, int status, std::string body, std::string type = "text/html",
              std::string location = "") {
        WebViewResponse r;
        r.status = status;
        // Body and decoded text are the same string here, so charsets play no part in these tests.
        r.text = r.body = std::move(body);
        r.headers.emplace_back("Content-Type", type);
        if (!location.empty()) r.headers.emplace_back("Location", location);
        pages[key] = r;
    }
    WebView::Fetcher fetcher() {
        // Captures this, so the site has to outlive the view; the fixture declares it before the
        // view and thus destroys it later.
        return [this](const WebViewRequest& request, std::function<void(WebViewResponse)> done) {
            fetched.push_back(request);
            // Redirects must reach the view as answers, or the delegate could not be asked about
            // each hop.
            EXPECT_FALSE(request.followRedirects);
            std::string method = request.method == sys::HttpMethod::Post ? "POST" : "GET";
            auto it = pages.find(method + " " + request.url);
            WebViewResponse r;
            if (it != pages.end()) r = it->second;
            else r.error = sys::HttpError{"test", sys::HttpErrorCode::ConnectionFailure, "connection refused"};
            // Answering later rather than inside the call lets two loads overlap, which the test
            // of a newer navigation needs.
            sys::RunLoop::main().post([done, r] { done(r); });
        };
    }
};

struct Recorder : ui::WebViewDelegate {
    std::vector<std::pair<std::string, WebViewNavigationType>> asked;
    std::string refuse;   // a URL prefix this delegate refuses
    int started = 0, finished = 0;
    std::vector<std::string> failures;

    bool webViewShouldStartLoadWithRequest(WebView&, const WebViewRequest& request, WebViewNavigationType type) override {
        // Recorded before the decision, so refused URLs are listed as well.
        asked.emplace_back(request.url, type);
        // rfind with position 0 is a prefix test. An empty prefix would match every URL, hence the
        // check for empty first.
        return refuse.empty() || request.url.rfind(refuse, 0) != 0;
    }
    void webViewDidStartLoad(WebView&) override { ++started; }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void webViewDidFailLoadWithError(WebView&, const std::string& error) override { failures.push_back(error); }
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        web = std::make_shared<WebView>(gfx::Rect{0, 0, 320, 480});
        web->setFetcher(site.fetcher());
        web->setDelegate(delegate);
    }
    void load(const std::string& url) {
        WebViewRequest request;
        request.url = url;
        web->loadRequest(request);
        sys::RunLoop::main().runUntilIdle();
    }
    void tapBox(const ui::WebViewLayout::Box& box) {
        test::tapBox(web, box);
        sys::RunLoop::main().runUntilIdle();
    }
    // The reference points into the current layout, so use it before a load can replace the page.
    // Boxes without a field are ruled out before their index is cast to size_t.
    const ui::WebViewLayout::Box& fieldBox(const std::string& name) {
        for (const auto& box : web->pageLayout().boxes)
            if (box.input >= 0 && web->document().inputs[static_cast<size_t>(box.input)].name == name) return box;
        throw std::runtime_error("no field " + name);
    }
    const ui::WebViewLayout::Box& textBox(const std::string& text) {
        for (const auto& box : web->pageLayout().boxes)
            if (box.text == text) return box;
        throw std::runtime_error("no text " + text);
    }

    Site site;
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    std::shared_ptr<WebView> web;
};

// Inputs are numbered in page order: client 0, user 1, pw 2, go 3. The focus checks rely on these
// numbers.
const char* kForm = "<h1>Sign in</h1><form action='/submit' method='post'>"
                    "<input type=hidden name=client value='o v'><p>Name <input name=user></p>"
                    "<p>Password <input type=password name=pw></p><input type=submit name=go value=Go></form>"
                    "<p><a href='../help?x=1'>help</a></p>";

TEST_F(WebViewTest, FollowsASignInChainAskingOncePerHop) {
    site.page("GET http://127.0.0.1/login", 302, "moving", "text/html", "http://localhost/auth/form");
    site.page("GET http://localhost/auth/form", 200, kForm);
    site.page("POST http://localhost/submit", 302, "", "text/html", "http://127.0.0.1/done?code=7");
    site.page("GET http://127.0.0.1/done?code=7", 200, R"({"return": "True", "uid": "7"})", "application/json");

    load("http://127.0.0.1/login");
    EXPECT_EQ(delegate->started, 1);
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_EQ(web->request().url, "http://localhost/auth/form");
    EXPECT_NE(web->pageText().find("Sign in"), std::string::npos);

    tapBox(fieldBox("user"));
    EXPECT_EQ(web->focusedInput(), 1);
    web->insertText("ann lee");
    // Removes the last "e", so "ann lee" becomes "ann le" and then "ann leé", sent as
    // ann+le%C3%A9.
    web->deleteBackward();
    web->insertText("é");
    tapBox(fieldBox("pw"));
    web->insertText("p&w=1");
    // Set only now, so that the earlier hops pass and just the final redirect is refused.
    delegate->refuse = "http://127.0.0.1/done";
    tapBox(fieldBox("go"));
    const std::vector<std::pair<std::string, WebViewNavigationType>> expected = {
        {"http://127.0.0.1/login", WebViewNavigationType::Other},
        {"http://localhost/auth/form", WebViewNavigationType::Other},
        {"http://localhost/submit", WebViewNavigationType::FormSubmitted},
        {"http://127.0.0.1/done?code=7", WebViewNavigationType::Other},
    };
    EXPECT_EQ(delegate->asked, expected);

    ASSERT_EQ(site.fetched.size(), 3u) << "the refused answer is never fetched";
    const auto& post = site.fetched[2];
    EXPECT_EQ(post.method, sys::HttpMethod::Post);
    // Fields go out in page order: the hidden one, both typed ones and the pressed button. The &
    // and = in the password are escaped so that they cannot split the pair.
    EXPECT_EQ(post.body, "client=o+v&user=ann+le%C3%A9&pw=p%26w%3D1&go=Go");
    ASSERT_EQ(post.headers.size(), 1u);
    EXPECT_EQ(post.headers[0].second, "application/x-www-form-urlencoded");

    EXPECT_EQ(web->request().url, "http://localhost/auth/form") << "the refused JSON answer is not shown";
    EXPECT_EQ(web->pageText().find("True"), std::string::npos);
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_TRUE(delegate->failures.empty()) << "a refusal is silent";
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, ShowsTextAnswersAndTurnsPostIntoGetOnSeeOther) {
    site.page("GET http://h/form", 200, kForm);
    site.page("POST http://h/submit", 303, "", "text/html", "/result");
    site.page("GET http://h/result", 200, "{\"return\": \"True\"}", "application/json");
    load("http://h/form");
    // The body checked below has user=bo, which shows that this text was dropped and not kept for
    // the next focus.
    web->insertText("ignored: nothing is focused");
    tapBox(fieldBox("user"));
    web->insertText("bo\n");   // Return submits the form
    sys::RunLoop::main().runUntilIdle();
    ASSERT_EQ(site.fetched.size(), 3u);
    // The empty password is still sent, and Return adds the button's pair as a tap on it would.
    EXPECT_EQ(site.fetched[1].body, "client=o+v&user=bo&pw=&go=Go");
    // Following the 303 drops the POST's body and its content type header along with the method.
    EXPECT_EQ(site.fetched[2].method, sys::HttpMethod::Get);
    EXPECT_EQ(site.fetched[2].body, "");
    EXPECT_TRUE(site.fetched[2].headers.empty());
    EXPECT_EQ(web->pageText(), "{\"return\": \"True\"}");
}

TEST_F(WebViewTest, LinksAndGetFormsNavigateWithTheirTypes) {
    site.page("GET http://h/a/form", 200,
              "<form action=find><input name=q value='x y'><input type=submit></form><a href='../help?x=1'>help</a>");
    // "find" resolves against /a/form to /a/find, and the value "x y" becomes the query q=x+y. The
    // submit button has no name and so adds nothing.
    site.page("GET http://h/a/find?q=x+y", 200, "<p>found</p>");
    site.page("GET http://h/help?x=1", 200, "<p>help page</p>");
    load("http://h/a/form");
    tapBox(textBox("help"));
    EXPECT_EQ(web->pageText(), "help page");
    load("http://h/a/form");
    for (const auto& box : web->pageLayout().boxes)
        if (box.input == 1) tapBox(box);
    EXPECT_EQ(web->pageText(), "found");
    ASSERT_EQ(delegate->asked.size(), 4u);
    EXPECT_EQ(delegate->asked[1].second, WebViewNavigationType::LinkClicked);
    EXPECT_EQ(delegate->asked[3], std::make_pair(std::string("http://h/a/find?q=x+y"), WebViewNavigationType::FormSubmitted));
}

TEST_F(WebViewTest, FailuresAndRefusalsLeaveThePageAsItWas) {
    site.page("GET http://h/", 200, "<p>home</p>");
    // Redirects to itself, so only the view's own limit on hops ends the load.
    site.page("GET http://h/loop", 302, "", "text/html", "/loop");
    site.page("GET http://h/file", 302, "", "text/html", "file:///etc/passwd");
    load("http://h/");

    struct Case {
        const char* url;
        const char* failure;   // empty: dropped without a word
    };
    const Case cases[] = {
        {"http://h/missing", "connection refused"},
        {"http://h/loop", "too many redirects"},
        {"http://h/file", "unsupported address: file:///etc/passwd"},
        {"file:///etc/passwd", "unsupported address: file:///etc/passwd"},
    };
    for (const auto& c : cases) {
        delegate->failures.clear();
        load(c.url);
        ASSERT_EQ(delegate->failures.size(), 1u) << c.url;
        EXPECT_EQ(delegate->failures[0], c.failure) << c.url;
        EXPECT_EQ(web->pageText(), "home") << c.url;
        EXPECT_FALSE(web->isLoading()) << c.url;
    }
    size_t fetches = site.fetched.size();
    // This prefix covers the page itself, so an unchanged fetch count shows that the delegate is
    // asked before the network.
    delegate->refuse = "http://h/";
    load("http://h/");
    EXPECT_EQ(site.fetched.size(), fetches) << "a refused first load is not fetched";
}

TEST_F(WebViewTest, ANewerNavigationDropsTheOlderAnswer) {
    site.page("GET http://h/one", 200, "<p>one</p>");
    site.page("GET http://h/two", 200, "<p>two</p>");
    WebViewRequest one, two;
    one.url = "http://h/one";
    two.url = "http://h/two";
    web->loadRequest(one);
    web->loadRequest(two);
    // Both requests were started before this, so the answer for "one" arrives when "two" is
    // already current; finishing once shows that it was ignored.
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->pageText(), "two");
    EXPECT_EQ(delegate->finished, 1);

    // A refused navigation does not cut short the load under way.
    web->loadRequest(one);
    delegate->refuse = "http://h/two";
    web->loadRequest(two);
    EXPECT_TRUE(web->isLoading());
    sys::RunLoop::main().runUntilIdle();
    EXPECT_EQ(web->pageText(), "one");
    EXPECT_EQ(delegate->finished, 2);
}

TEST_F(WebViewTest, ScalesANarrowViewsPageToFit) {
    site.page("GET http://h/", 200, kForm);
    web->setFrame({0, 0, 160, 240});
    load("http://h/");
    EXPECT_DOUBLE_EQ(web->pageScale(), 1);
    web->setScalesPageToFit(true);
    // The page is 320 wide and the view 160, hence 160 / 320; without scaling the factor stays 1.
    EXPECT_DOUBLE_EQ(web->pageScale(), 0.5);
    tapBox(fieldBox("pw"));   // taps land on the scaled page
    EXPECT_EQ(web->focusedInput(), 2);
}

}  // namespace
