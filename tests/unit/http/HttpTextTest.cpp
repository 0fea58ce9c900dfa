/*
 * Feeds literal text and bytes to the static HTTP helpers and compares the answers with tables of
 * expected results. The line parsers answer nullopt for a line that is not theirs, while the
 * charset and header lookups answer an empty string. Damaged input is covered too: charset
 * decoding still yields valid UTF-8, whereas inflating yields nothing plus a reason. The user
 * agent test is the one that changes shared state, the system version setting.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>

#include "sys/Device.h"
#include "support/GzipForTests.h"
#include "sys/Http.h"
#include "sys/HttpCharset.h"
#include "sys/HttpGzip.h"
#include "sys/HttpHeaders.h"
#include "sys/Settings.h"

// The code counts only with exactly three digits, so "20" and "2000" give nullopt instead of a
// wrong number. The reason phrase may be missing, as in "HTTP/2 401".
TEST(HttpHeaders, StatusLines) {
    struct Case {
        const char* line;
        std::optional<long> status;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\n", 200},
        {"HTTP/1.0 302 Found\r\n", 302},
        {"HTTP/2 401\r\n", 401},
        {"HTTP/1.1 100 Continue\r\n", 100},
        {"Content-Type: text/plain\r\n", std::nullopt},
        {"HTTP/1.1 20 OK\r\n", std::nullopt},
        {"HTTP/1.1 2000 OK\r\n", std::nullopt},
        {"\r\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(sys::HttpHeaders::parseStatusLine(c.line), c.status) << c.line;
}

// The split is at the first colon, so the Location value keeps the colons in "http:" and "1:2". A
// blank value is still a header, but an empty name is not.
TEST(HttpHeaders, HeaderLines) {
    using Pair = std::pair<std::string, std::string>;
    struct Case {
        const char* line;
        std::optional<Pair> header;
    } cases[] = {
        {"Content-Type: text/html; charset=gbk\r\n", Pair{"Content-Type", "text/html; charset=gbk"}},
        {"Location:http://a/b?x=1:2\r\n", Pair{"Location", "http://a/b?x=1:2"}},
        {"X-Empty:   \r\n", Pair{"X-Empty", ""}},
        {"no colon here\r\n", std::nullopt},
        {": value\r\n", std::nullopt},
        {"\r\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(sys::HttpHeaders::parseLine(c.line), c.header) << c.line;
}

TEST(HttpHeaders, CharsetOfContentType) {
    struct Case {
        const char* contentType;
        const char* charset;
    } cases[] = {
        {"text/html; charset=gbk", "gbk"},
        {"application/json;charset=UTF-8", "UTF-8"},
        {"text/plain; Charset=\"GB2312\"", "GB2312"},
        {"text/plain; format=flowed; charset=iso-8859-1", "iso-8859-1"},
        {"text/plain; notcharset=x", ""},
        {"application/json", ""},
        {"", ""},
        {"text/plain; charset=", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sys::HttpHeaders::charsetOf(c.contentType), c.charset) << c.contentType;
}

TEST(HttpHeaders, OwnHeadersReplaceDefaultsWithoutCase) {
    sys::HttpHeaderList defaults = {{"User-Agent", "Default"}, {"Accept", "*/*"}};
    sys::HttpHeaderList own = {{"user-agent", "Mine"}, {"X-Extra", "1"}};
    // The default User-Agent goes because the own list has that name in another case. Surviving
    // defaults come first, then the own headers in their order.
    sys::HttpHeaderList expected = {{"Accept", "*/*"}, {"user-agent", "Mine"}, {"X-Extra", "1"}};
    EXPECT_EQ(sys::HttpHeaders::merge(defaults, own), expected);
    EXPECT_EQ(sys::HttpHeaders::find(expected, "USER-AGENT"), "Mine");
    EXPECT_EQ(sys::HttpHeaders::find(expected, "Missing"), "");
}

// A charset that fits the bytes decides; otherwise they are taken as UTF-8 if valid and as Latin-1
// if not. In the cut gbk row CC E5 D3 ends in half a character, so all three bytes become Latin-1
// letters: C3 8C, C3 A5 and C3 93.
TEST(HttpCharset, DecodesToValidUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string charset;
        std::string text;
    } cases[] = {
        {"utf-8 named", "体育", "utf-8", "体育"},
        {"no charset, valid utf-8", "体育", "", "体育"},
        {"no charset, latin-1 bytes", "na\xEFve", "", "naïve"},
        {"gbk", "\xCC\xE5\xD3\xFD", "gbk", "体育"},
        {"gb2312", "\xCC\xE5\xD3\xFD", "GB2312", "体育"},
        {"gb2312 label on a character only gbk has", "\xE9\x46", "gb2312", "镕"},
        {"latin-1 named", "\xE9t\xE9", "ISO-8859-1", "été"},
        {"utf-8 named, bytes are not", "\xE9t\xE9", "utf-8", "été"},
        {"unknown charset, valid utf-8", "体育", "x-unknown", "体育"},
        {"gbk named, bytes cut inside a character", "\xCC\xE5\xD3", "gbk", "\xC3\x8C\xC3\xA5\xC3\x93"},
        {"empty", "", "gbk", ""},
    };
    for (const auto& c : cases) {
        std::string text = sys::HttpCharset::decode(c.bytes, c.charset);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_TRUE(sys::HttpCharset::isValidUtf8(text)) << c.name;
    }
}

TEST(HttpCharset, RecognisesUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain ascii", true},
        {"中文", true},
        {"\xF0\x9F\x8F\x80", true},            // an emoji, four bytes
        {"\xE4\xB8", false},                   // cut short
        {"\xC0\xAF", false},                   // overlong "/"
        {"\xED\xA0\x80", false},               // a surrogate
        {"\xF4\x90\x80\x80", false},           // past U+10FFFF
        {"\x80", false},                       // a lone continuation byte
        {std::string("a\0b", 3), true},
    };
    for (const auto& c : cases) EXPECT_EQ(sys::HttpCharset::isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(HttpGzip, InflatesWholeMembersAndRefusesTheRest) {
    // 5000 + 6 + 3000 = 8006 bytes, as the two Chinese characters take three each. Passing
    // text.size() as the bound shows that the limit is inclusive.
    const std::string text = std::string(5000, 'a') + "体育" + std::string(3000, 'z');
    // A gzip member ends in a checksum and a length, four bytes each. Cutting four bytes leaves
    // the compressed data whole, yet the answer must be Truncated, with no output.
    const std::string packed = test::gzipped(text);
    using F = sys::HttpGzip::Failure;
    struct Case {
        const char* name;
        std::string data;
        size_t maxBytes;
        std::optional<std::string> inflated;
        F failure;
    } cases[] = {
        {"whole", packed, 1 << 20, text, F::None},
        {"two members", packed + test::gzipped("more"), 1 << 20, text + "more", F::None},
        {"cut in half", packed.substr(0, packed.size() / 2), 1 << 20, std::nullopt, F::Truncated},
        {"cut before the trailer", packed.substr(0, packed.size() - 4), 1 << 20, std::nullopt, F::Truncated},
        {"not gzip", "plain text", 1 << 20, std::nullopt, F::Corrupt},
        {"junk after the end", packed + "junk", 1 << 20, std::nullopt, F::Corrupt},
        {"over the bound", packed, 1000, std::nullopt, F::TooLarge},
        {"exactly the bound", packed, text.size(), text, F::None},
    };
    for (const auto& c : cases) {
        F failure = F::None;
        EXPECT_EQ(sys::HttpGzip::inflate(c.data, c.maxBytes, &failure), c.inflated) << c.name;
        EXPECT_EQ(failure, c.failure) << c.name;
    }
}

TEST(HttpUserAgent, NamesVersionBuildAndDevice) {
    sys::Settings::shared().set("system-version", "7.0");
    std::string device = " (" + sys::Device::model() + "; " + sys::Device::systemName() + " 7.0; " +
                         sys::Device::localeIdentifier() + ")";
    // The build is added as "rv:37" only when it differs from the version.
    EXPECT_EQ(sys::Http::userAgent("Orvaline", "1.0.2", "1.0.2"), "Orvaline 1.0.2" + device);
    EXPECT_EQ(sys::Http::userAgent("Orvaline", "1.0.2", "37"), "Orvaline 1.0.2 rv:37" + device);
}
