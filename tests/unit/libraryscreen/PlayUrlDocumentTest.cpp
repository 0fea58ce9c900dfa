// Reading play-URL documents: the list form, the playlist form and what yields no address.
#include <gtest/gtest.h>

#include "app/library/ChannelListViewController.h"
#include "app/library/TivoraMediaUrl.h"

namespace {

using orv::ChannelListViewController;

// Two document forms are read: "data" with a size and url per element, accepted when "return" is
// "succ", and "playlist" with lists of urls. Any other shape must yield no address and must not
// throw.
TEST(PlayUrlDocumentTest, TheFirstAddressOfEitherFormOrNone) {
    struct Case {
        const char* name;
        const char* text;
        const char* first;   // null: no address
        size_t count;
    };
    // With two playlist entries the count is 2 and not 3: the urls of the first entry are taken
    // and those of the second left out.
    const Case cases[] = {
        {"list form", R"({"return":"succ","data":[{"size":12.5,"url":"http://a/1.m3u8"},{"size":99,"url":"http://a/2.m3u8"}]})",
         "http://a/1.m3u8", 2},
        {"size as text", R"({"return":"succ","data":[{"size":"7.25","url":"http://a/t.m3u8"}]})", "http://a/t.m3u8", 1},
        {"True is not the list form", R"({"return":"True","data":[{"size":1,"url":"http://a/1"}]})", nullptr, 0},
        {"two playlist entries", R"({"playlist":[{"urls":["http://p/1","http://p/2"]},{"urls":["http://q/1"]}]})",
         "http://p/1", 2},
        {"empty data", R"({"return":"succ","data":[]})", nullptr, 0},
        {"empty urls", R"({"playlist":[{"urls":[]}]})", nullptr, 0},
        {"not JSON", "<html>oops</html>", nullptr, 0},
        {"a url that is not text", R"({"return":"succ","data":[{"size":1,"url":5}]})", nullptr, 0},
        {"a playlist url that is not text", R"({"playlist":[{"urls":[5]}]})", nullptr, 0},
        {"data not a list", R"({"return":"succ","data":{"url":"http://a/1"}})", nullptr, 0},
        {"data elements not objects", R"({"return":"succ","data":["http://a/1"]})", nullptr, 0},
        {"empty playlist", R"({"playlist":[]})", nullptr, 0},
    };
    for (const auto& c : cases) {
        auto urls = ChannelListViewController::parsePlayOrDownloadUrls(c.text);
        if (!c.first) {
            // No address may come back as an empty optional or as an empty list, and callers have
            // to be ready for both.
            EXPECT_TRUE(!urls || urls->empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(urls) << c.name;
        ASSERT_EQ(urls->size(), c.count) << c.name;
        EXPECT_EQ(urls->front().url, c.first) << c.name;
    }
    // The indexes 1 and 3 refer to the order of the table above, so a case inserted before them
    // shifts what is tested here.
    auto sized = ChannelListViewController::parsePlayOrDownloadUrls(cases[1].text);
    // The size arrives as the text "7.25" and is converted. A float holds 7.25 exactly, so the
    // description prints 7.250000.
    EXPECT_FLOAT_EQ(sized->front().size, 7.25f);
    EXPECT_EQ(sized->front().description(), "TivoraMediaUrl: url[http://a/t.m3u8] size[7.250000]");
    auto listed = ChannelListViewController::parsePlayOrDownloadUrls(cases[3].text);
    // The playlist form carries no size, so it stays 0.
    EXPECT_EQ(listed->front().size, 0);
}

}  // namespace
