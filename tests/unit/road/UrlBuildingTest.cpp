/*
 * Checks the text that AsynNetwork::buildUrl makes from a URL and its parameters: the joining
 * character, the encoding and the order.
 */
#include <gtest/gtest.h>

#include "app/network/AsynNetwork.h"

using orv::AsynNetwork;
using orv::RequestParams;

namespace {

RequestParams base() {
    RequestParams p;
    p["cli"] = "iphone";
    p["ver"] = "1.0.2";
    p["jk"] = "0";
    return p;
}

TEST(UrlBuilding, SeparatorFollowsWhatTheUrlAlreadyHolds) {
    struct Case {
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        {"http://h/rest/comment/top100/ ", "http://h/rest/comment/top100/?cli=iphone&ver=1.0.2&jk=0"},
        {" \thttp://h/a\t ", "http://h/a?cli=iphone&ver=1.0.2&jk=0"},
        {"http://h/a?", "http://h/a?cli=iphone&ver=1.0.2&jk=0"},
        {"http://h/a?x=1", "http://h/a?x=1&cli=iphone&ver=1.0.2&jk=0"},
        {"http://h/a?x=1?", "http://h/a?x=1?&cli=iphone&ver=1.0.2&jk=0"},
    };
    for (const auto& c : cases) EXPECT_EQ(AsynNetwork::buildUrl(c.url, base()), c.expected) << c.url;
}

// The trailing space stays, so trimming belongs to the joining of parameters.
TEST(UrlBuilding, NoParametersLeaveTheUrlAsItIs) {
    EXPECT_EQ(AsynNetwork::buildUrl("http://h/a ", {}), "http://h/a ");
}

TEST(UrlBuilding, KeysAndValuesAreEncodedAsQueryComponents) {
    struct Case {
        const char* value;
        const char* encoded;
    };
    const Case cases[] = {
        {"a&b", "a%26b"}, {"k=v", "k%3Dv"}, {"#top", "%23top"}, {"1+1", "1%2B1"}, {"a b", "a%20b"},
        {"体育", "%E4%BD%93%E8%82%B2"}, {"-._~", "-._~"}, {"/?%", "%2F%3F%25"},
    };
    for (const auto& c : cases) {
        RequestParams p;
        // Key and value share one text because both must be encoded alike. A space becomes %20,
        // not a plus sign.
        p[c.value] = c.value;
        EXPECT_EQ(AsynNetwork::buildUrl("http://h/a", p), std::string("http://h/a?") + c.encoded + "=" + c.encoded)
            << c.value;
    }
}

// The keys stay as z, a, m instead of being sorted, and 2.0 is written without its fraction.
TEST(UrlBuilding, NumbersGoAsDecimalTextInInsertionOrder) {
    RequestParams p;
    p["z"] = 12;
    p["a"] = 2.0;
    p["m"] = 2.5;
    EXPECT_EQ(AsynNetwork::buildUrl("http://h/a", p), "http://h/a?z=12&a=2&m=2.5");
}

}  // namespace
