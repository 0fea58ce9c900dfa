/*
 * Checks conversion between text and seconds since 1970 for date patterns, time zones and
 * malformed input. The zone and the source of the current time are process-wide: a test sets its
 * zone before converting, and the fixture restores both afterwards. Several tables run in both
 * directions, so a text must parse to its number and the number must format back to the same text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "sys/Dates.h"

namespace {

class DatesTest : public ::testing::Test {
protected:
    void TearDown() override {
        sys::Dates::useLocalTimeZone();
        // An empty function brings back the real clock.
        sys::Dates::setNowSource({});
    }
};

struct Case {
    const char* text;
    const char* pattern;
    double expected;
};

// Texts given here must be in the exact form that format produces, with leading zeros, or the way
// back fails. Whole seconds are exact in a double, so the parsed value is compared for equality.
void expectParsesAndFormatsBack(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        auto parsed = sys::Dates::parse(c->text, c->pattern);
        ASSERT_TRUE(parsed) << c->text << " / " << c->pattern;
        EXPECT_EQ(*parsed, c->expected) << c->text << " / " << c->pattern;
        EXPECT_EQ(sys::Dates::format(c->expected, c->pattern), c->text) << c->pattern;
    }
}

// Local time is eight hours ahead, so 20:30 is 12:30 UTC. The second before local midnight of
// 1970-01-01 gives -1 - 28800 = -28801, which shows that negative times work. Fields absent from
// the pattern default to 1970-01-01 and to zero.
TEST_F(DatesTest, FixedOffsetZone) {
    sys::Dates::setUtcOffset(8 * 3600);
    const Case cases[] = {
        {"2013-09-01 20:30:00", "yyyy-MM-dd HH:mm:ss", 1378038600},
        {"2013-09-01 20:30", "yyyy-MM-dd HH:mm", 1378038600},
        {"2012-02-29", "yyyy-MM-dd", 1330444800},   // leap day, local midnight
        {"08:00", "HH:mm", 0},                      // the missing date is 1970-01-01
        {"09-01 20:30", "MM-dd HH:mm", 21040200},
        {"1969-12-31 23:59:59", "yyyy-MM-dd HH:mm:ss", -28801},
    };
    expectParsesAndFormatsBack(std::begin(cases), std::end(cases));
}

// The same zone must give different offsets by date: 20:30:05 in September is 00:30:05 UTC on the
// next day, and 08:05 in January is 13:05 UTC.
TEST_F(DatesTest, NamedZoneFollowsItsDaylightSavingRules) {
    ASSERT_TRUE(sys::Dates::setTimeZone("America/New_York"));
    const Case cases[] = {
        {"2013-09-01 20:30:05", "yyyy-MM-dd HH:mm:ss", 1378081805},   // summer: UTC-4
        {"2014-01-15 08:05", "yyyy-MM-dd HH:mm", 1389791100},         // winter: UTC-5
    };
    expectParsesAndFormatsBack(std::begin(cases), std::end(cases));
    // Unknown names are refused, and so are names that would lead out of the zone folder or are
    // absolute paths.
    EXPECT_FALSE(sys::Dates::setTimeZone("No/Such_Zone"));
    EXPECT_FALSE(sys::Dates::setTimeZone("../../etc/passwd"));
    EXPECT_FALSE(sys::Dates::setTimeZone("/etc/localtime"));
}

// With hh, 13:05 becomes 01:05 and midnight becomes 12:00. Parsing accepts one digit where the
// pattern has two letters, while formatting pads to the letter count. Quoted text is copied
// literally, and yy reads 14 as 2014. Times that are not a number or far out of range format as
// empty text.
TEST_F(DatesTest, TwelveHourClockAndLooseDigits) {
    sys::Dates::setUtcOffset(0);
    EXPECT_EQ(sys::Dates::format(1389791100, "yyyy/MM/dd hh:mm"), "2014/01/15 01:05");
    EXPECT_EQ(sys::Dates::format(1389744000, "hh:mm"), "12:00");   // midnight
    EXPECT_EQ(sys::Dates::parse("2014-1-15 13:5:0", "yyyy-MM-dd HH:mm:ss"), 1389791100);
    EXPECT_EQ(sys::Dates::format(0, "'at' HH'h'"), "at 00h");
    EXPECT_EQ(sys::Dates::format(1389791100, "yy-M-d"), "14-1-15");
    EXPECT_EQ(sys::Dates::parse("14-01-15 13:05", "yy-MM-dd HH:mm"), 1389791100);
    EXPECT_EQ(sys::Dates::format(std::nan(""), "HH:mm"), "");
    EXPECT_EQ(sys::Dates::format(1e300, "HH:mm"), "");
}

// The text must match the pattern to its end, and values out of range are refused, not carried
// over: 31 April does not become 1 May.
TEST_F(DatesTest, MalformedTextGivesNone) {
    sys::Dates::setUtcOffset(0);
    const char* full = "yyyy-MM-dd HH:mm:ss";
    const char* texts[] = {
        "",
        "2013-09-01",             // too short for the pattern
        "2013-09-01 20:30:00 ",   // trailing text
        "2013/09/01 20:30:00",    // wrong separator
        "13-09-01 20:30:00",      // two-digit year
        "2013-13-01 20:30:00",    // month
        "2013-00-01 20:30:00",
        "2013-02-29 20:30:00",    // not a leap year
        "2013-04-31 20:30:00",
        "2013-09-01 24:00:00",    // hour
        "2013-09-01 20:60:00",
        "2013-09-01 20:30:60",
        "2013-09-01 20:30:0x",
        "abcd-09-01 20:30:00",
        "2013-09-01 20:300:00",   // three digits in a two-letter field
    };
    for (const char* text : texts) EXPECT_FALSE(sys::Dates::parse(text, full)) << '"' << text << '"';
}

TEST_F(DatesTest, NowIsTheWallClockUnlessReplaced) {
    using namespace std::chrono;
    // Read once and used for both comparisons, so the 5 seconds must cover the whole test.
    double wall = duration<double>(system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(sys::Dates::now(), wall, 5.0);
    sys::Dates::setNowSource([] { return 1378038600.0; });
    EXPECT_EQ(sys::Dates::now(), 1378038600.0);
    sys::Dates::setNowSource({});
    EXPECT_NEAR(sys::Dates::now(), wall, 5.0);
}

}  // namespace
