/*
 * Checks a daily schedule that repeats without end: a few start times per channel are turned into
 * dated programmes around a given moment. The fixture pins the time zone, loads one channel with
 * three programmes and offers helpers that turn text into a time and programmes back into text.
 * The tests then ask for the programmes around chosen moments, including ones where the neighbours
 * fall on another day, month or year.
 */
#include "Schedule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Each test runs in its own process, so pinning the time zone here touches no other test.
class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The zone must be set before tzset() reads it. The helper at() builds UTC times, so the
        // expected texts hold only while local time is UTC too.
        setenv("TZ", "UTC", 1);
        tzset();
        // The start times are out of order, while the expected lists run from early to late.
        auto json = sys::parseJson(R"({"channels": {
            "1": [{"start": "19:30", "name": "晚场"}, {"start": "06:00", "name": "早场"}, {"start": "12:00", "name": "午场"}]}})");
        // load() returns an error, so a false result means success. A fatal failure in SetUp()
        // also keeps the test body from running.
        ASSERT_FALSE(demo::Schedule::load(*json, schedule));
    }
    static std::time_t at(const char* text) {   // "yyyy-MM-dd HH:mm" in UTC
        // Zeroed first, because strptime() sets only the fields named in the format and the
        // seconds are not among them.
        std::tm tm{};
        strptime(text, "%Y-%m-%d %H:%M", &tm);
        return timegm(&tm);
    }
    static std::vector<std::string> begins(const std::vector<demo::Programme>& list) {
        std::vector<std::string> out;
        for (auto& p : list) out.push_back(p.beginTime + " " + p.name);
        return out;
    }
    demo::Schedule schedule;
};

TEST_F(ScheduleTest, ProgrammesAroundNowRollOverDays) {
    struct Case {
        const char* now;
        // Counted from the programme on air, which is always included: 1 and 1 ask for three
        // programmes, 0 and 1 for two.
        int before, after;
        std::vector<std::string> expected;
    };
    // At exactly 12:00 the noon programme is already on air, so a start time belongs to its own
    // programme. At 02:00 on 1 March the one on air began on 28 February, and the one before it is
    // that day's noon programme.
    const std::vector<Case> cases = {
        {"2026-12-19 13:05", 0, 1, {"2026-12-19 12:00:00 午场", "2026-12-19 19:30:00 晚场"}},
        {"2026-12-19 12:00", 0, 1, {"2026-12-19 12:00:00 午场", "2026-12-19 19:30:00 晚场"}},
        {"2026-12-19 13:05", 1, 1, {"2026-12-19 06:00:00 早场", "2026-12-19 12:00:00 午场", "2026-12-19 19:30:00 晚场"}},
        // Late in the evening the next programme is tomorrow morning's.
        {"2026-12-31 23:00", 0, 1, {"2026-12-31 19:30:00 晚场", "2027-01-01 06:00:00 早场"}},
        // Before the day's first programme, last night's is still on air.
        {"2026-03-01 02:00", 1, 1, {"2026-02-28 12:00:00 午场", "2026-02-28 19:30:00 晚场", "2026-03-01 06:00:00 早场"}},
    };
    for (auto& test : cases)
        EXPECT_EQ(begins(schedule.around("1", at(test.now), test.before, test.after)), test.expected) << test.now;
}

TEST_F(ScheduleTest, ProgrammeIdsNameChannelDayAndSlot) {
    auto list = schedule.around("1", at("2026-12-19 13:05"), 0, 1);
    ASSERT_EQ(list.size(), 2u);
    // The id joins channel, day and slot. The day is part of it because the same slot comes back
    // daily and would otherwise repeat its id.
    EXPECT_EQ(list[0].id, "1-20261219-2");
    EXPECT_NE(list[0].id, list[1].id);
}

TEST_F(ScheduleTest, UnknownChannelHasNoProgrammes) {
    EXPECT_TRUE(schedule.around("42", at("2026-12-19 13:05"), 1, 1).empty());
}

TEST_F(ScheduleTest, MalformedSchedulesAreRefused) {
    // In turn: no channels, a channel without programmes, an hour that does not exist, and a
    // programme without a name.
    for (const char* text : {R"({})", R"({"channels": {"1": []}})", R"({"channels": {"1": [{"start": "25:00", "name": "x"}]}})",
                             R"({"channels": {"1": [{"start": "08:00"}]}})"}) {
        demo::Schedule s;
        EXPECT_TRUE(demo::Schedule::load(*sys::parseJson(text), s)) << text;
    }
}

}  // namespace
