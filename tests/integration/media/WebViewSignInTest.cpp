/*
 * Takes a web view through the demo service's sign-in chain, from the REST address over a redirect
 * to the form page, then through the form to the answer. The delegate is asked before each hop,
 * repeats the request itself, and decides from the repeated answer whether the web view may go on.
 * The test fills in the form by taps and inserted text, then checks the order of hops the delegate
 * recorded. It ends by checking that the form page is still the one shown after the answer was
 * refused.
 */
#include <gtest/gtest.h>

#include "Service.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "sys/Http.h"
#include "sys/Json.h"
#include "sys/RunLoop.h"
#include "support/WebViewTaps.h"
#include "ui/WebView.h"
#include "ui/WebViewAddress.h"

namespace {

using ui::WebView;
using ui::WebViewNavigationType;

// Checks every page the way the sign-in screen does: fetches it again synchronously with the
// same method, headers and body, redirects followed, and refuses a success answer of the REST
// host so it is never shown.
struct SignInCheck : ui::WebViewDelegate {
    std::string restHost;
    // One entry for each question from the web view, in order and with the navigation type,
    // whether or not the load was then allowed.
    std::vector<std::pair<std::string, WebViewNavigationType>> asked;
    std::vector<std::string> refused;
    int finished = 0;
    std::vector<std::string> failures;
    std::string uid;

    bool webViewShouldStartLoadWithRequest(WebView&, const ui::WebViewRequest& request,
                                           WebViewNavigationType type) override {
        asked.emplace_back(request.url, type);
        // Works on a copy, so turning on redirects here leaves the web view's own request as it
        // was.
        sys::HttpRequest again = request;
        again.followRedirects = true;
        sys::HttpResponse response = sys::Http::shared().perform(again);
        auto json = sys::parseJson(response.text);
        // The service marks success with the string "True", not a JSON boolean. The empty default
        // makes an answer without the key compare as unequal.
        bool success = json && json->is_object() && json->value("return", sys::Json()) == "True";
        // Both conditions matter. The repeated form submission already follows its redirect to the
        // success answer, but its own address is on localhost, so it is allowed. Only the web
        // view's next hop, to the REST host, is refused.
        if (success && ui::WebViewAddress::parse(request.url).host() == restHost) {
            uid = json->value("uid", std::string());
            refused.push_back(request.url);
            return false;
        }
        return true;
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void webViewDidFailLoadWithError(WebView&, const std::string& error) override { failures.push_back(error); }
};


// Finds the first box whose input has the given type; boxes with a negative input index belong to
// no field. The pointer refers into the web view's own layout, so the test looks up each field
// just before it is used.
const ui::WebViewLayout::Box* field(const WebView& web, const std::string& type) {
    for (const auto& box : web.pageLayout().boxes)
        if (box.input >= 0 && web.document().inputs[static_cast<size_t>(box.input)].type == type) return &box;
    return nullptr;
}

TEST(WebViewSignIn, FollowsTheDemoChainAndNeverShowsTheRefusedAnswer) {
    demo::Service service;
    auto error = service.start();
    ASSERT_FALSE(error) << *error;
    auto check = std::make_shared<SignInCheck>();
    check->restHost = "127.0.0.1";
    auto web = std::make_shared<WebView>(gfx::Rect{0, 0, 320, 480});
    web->setScalesPageToFit(true);
    web->setDelegate(check);

    ui::WebViewRequest first;
    first.url = service.restBase() + "/rest/weibo/login";
    web->loadRequest(first);
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return check->finished == 1 || !check->failures.empty(); }, 10));
    ASSERT_TRUE(check->failures.empty()) << check->failures[0];
    EXPECT_EQ(ui::WebViewAddress::parse(web->request().url).host(), "localhost");
    EXPECT_NE(web->pageText().find("微博帐号登录"), std::string::npos) << web->pageText();

    // The form is drawn: dark text on the white page.
    gfx::Surface surface(gfx::Size{320, 480}, 1);
    {
        gfx::Canvas canvas(surface);
        web->draw(canvas);
    }
    int dark = 0;
    // Every second pixel of the top 200 rows gives 160 * 100 = 16000 samples, of which more than
    // 50 must be dark.
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 320; x += 2) dark += surface.colorAt(x, y).r < 0.3;
    EXPECT_GT(dark, 50);

    const auto* name = field(*web, "text");
    ASSERT_NE(name, nullptr);
    test::tapBox(web, *name);
    web->insertText("demo");
    const auto* password = field(*web, "password");
    ASSERT_NE(password, nullptr);
    test::tapBox(web, *password);
    web->insertText("secret");
    const auto* submit = field(*web, "submit");
    ASSERT_NE(submit, nullptr);
    test::tapBox(web, *submit);
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !check->refused.empty() || !check->failures.empty(); }, 10));
    // Goes on after the refusal, so that a load finishing or failing late would still change the
    // counts checked below.
    sys::RunLoop::main().runUntil([] { return false; }, 0.3);

    // Two hops lead to the form, one submits it and one goes to the answer. The redirected hops
    // arrive as Other, and only the submission itself as FormSubmitted.
    ASSERT_EQ(check->asked.size(), 4u);
    const WebViewNavigationType types[] = {WebViewNavigationType::Other, WebViewNavigationType::Other,
                                           WebViewNavigationType::FormSubmitted, WebViewNavigationType::Other};
    const char* paths[] = {"/rest/weibo/login", "/weibo/authorize", "/weibo/authorize/submit", "/rest/weibo/callback"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(check->asked[i].second, types[i]) << i;
        EXPECT_EQ(ui::WebViewAddress::parse(check->asked[i].first).path, paths[i]) << i;
    }
    EXPECT_NE(check->asked[2].first.find("username=demo&password=secret"), std::string::npos) << check->asked[2].first;
    EXPECT_NE(check->asked[2].first.find("client_id=orvaline"), std::string::npos) << "hidden fields go along";
    EXPECT_FALSE(check->uid.empty());

    EXPECT_EQ(check->refused.size(), 1u);
    EXPECT_EQ(check->finished, 1) << "the refused answer never finishes a load";
    EXPECT_EQ(web->pageText().find("True"), std::string::npos) << web->pageText();
    // The refusal leaves the request of the form page in place, not the address that was refused.
    EXPECT_EQ(ui::WebViewAddress::parse(web->request().url).path, "/weibo/authorize");
    EXPECT_TRUE(check->failures.empty());
    EXPECT_FALSE(web->isLoading());
}

}  // namespace
