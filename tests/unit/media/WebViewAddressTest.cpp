/*
 * Pins down the address helper with literal tables: resolving a reference against a page, telling
 * web addresses from others, and encoding form fields. The cases are independent calls that share
 * no state.
 */
#include <gtest/gtest.h>

#include "ui/WebViewAddress.h"

namespace {

using ui::WebViewAddress;

// "../d" against /a/b/c first drops the last segment to leave /a/b/, then climbs to /a/, giving
// /a/d; further climbs stop at the root. Fragments are cut from the result, and a reference with
// its own scheme ignores the base.
TEST(WebViewAddress, ResolvesReferencesAgainstAPage) {
    struct Case {
        const char* base;
        const char* ref;
        const char* expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/rest/weibo/login", "http://localhost:8080/weibo/authorize?client_id=x",
         "http://localhost:8080/weibo/authorize?client_id=x"},
        {"http://localhost:8080/weibo/authorize?client_id=x", "/weibo/authorize/submit",
         "http://localhost:8080/weibo/authorize/submit"},
        {"http://h/a/b/c", "d", "http://h/a/b/d"},
        {"http://h/a/b/c", "../d?x=1", "http://h/a/d?x=1"},
        {"http://h/a/b/c", "./", "http://h/a/b/"},
        {"http://h/a/b/c", "../../../../d", "http://h/d"},
        {"http://h/a/b?q=1", "?q=2", "http://h/a/b?q=2"},
        {"http://h/a/b?q=1", "", "http://h/a/b?q=1"},
        {"http://h/a/b?q=1", "#top", "http://h/a/b?q=1"},
        {"https://h/a", "//other:81/p", "https://other:81/p"},
        {"http://h", "x", "http://h/x"},
        {"http://h/a", "HTTP://Up/Case#f", "HTTP://Up/Case"},
        {"http://h/a", "javascript:void(0)", "javascript:void(0)"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebViewAddress::resolve(c.base, c.ref), c.expected) << c.base << " + " << c.ref;
}

TEST(WebViewAddress, TellsWebAddressesAndHosts) {
    struct Case {
        const char* url;
        bool web;
        const char* host;
    };
    const Case cases[] = {
        {"http://127.0.0.1:80/x", true, "127.0.0.1"},
        {"HTTPS://LocalHost:9/", true, "localhost"},
        {"http://user@h:1/", true, "h"},
        {"file:///etc/passwd", false, ""},
        {"javascript:alert(1)", false, ""},
        {"http:///nohost", false, ""},
        {"/relative", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebViewAddress::isWeb(c.url), c.web) << c.url;
        EXPECT_EQ(WebViewAddress::parse(c.url).host(), c.host) << c.url;
    }
}

// A space becomes "+", and of the marks in the second value only * - . _ stay bare. Chinese text
// goes out as its UTF-8 bytes, three escapes for 名.
TEST(WebViewAddress, FormEncodesLikeABrowser) {
    EXPECT_EQ(WebViewAddress::formEncode({{"user name", "a b&c=d"}, {"pw", "~*-._!"}, {"名", "值"}}),
              "user+name=a+b%26c%3Dd&pw=%7E*-._%21&%E5%90%8D=%E5%80%BC");
    EXPECT_EQ(WebViewAddress::formEncode({}), "");
    EXPECT_EQ(WebViewAddress::formEncode({{"empty", ""}}), "empty=");
}

}  // namespace
