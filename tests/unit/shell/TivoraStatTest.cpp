/*
 * Checks the statistics URLs that TivoraStat builds and the playback reports that PlayerReport
 * feeds into it. StatTest fixes the device facts and replaces the sender, so a report ends up as a
 * string in sent instead of going out. The first tests call TivoraStat directly and compare whole
 * URLs or fragments. PlayerReportTest drives a PlayerReport through its setters while a test clock
 * is advanced, then reads single fields back out of the URLs. Facts, sender, settings and the
 * reachability override are process-wide, so they must be set before a report is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "app/service/PlayerReport.h"
#include "app/service/TivoraStat.h"
#include "sys/Reachability.h"

namespace {

// The values are fixed because they reappear literally in the expected URLs: totalDisk 12000
// becomes tdisk=12000, and time becomes rt=1388534400.
orv::TivoraStat::Facts phoneFacts() {
    orv::TivoraStat::Facts f;
    f.dev = "iPod touch_7.0.4_iPod5.1";
    f.mac = "A1:B2:C3:D4:E5:F6";
    f.networkType = 1;
    f.time = "1388534400";
    f.ip = "192.168.1.7";
    f.screenResolution = "1136*640";
    f.memory = 1024;
    f.totalDisk = 12000;
    f.freeDisk = 3000;
    f.broken = 0;
    return f;
}

// Leading fields shared by the four report kinds. It must agree with phoneFacts(): the space in
// dev turns into %20, while the colons of the MAC stay as they are.
const std::string kCommon = "dev=iPod%20touch_7.0.4_iPod5.1&mac=A1:B2:C3:D4:E5:F6&ver=1.0.2&nt=1";

class StatTest : public shell::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        sys::Settings::shared().set("stat-host", "http://stat.test/stat");
        orv::TivoraStat::setFacts(phoneFacts());
        // The lambda holds this, so the sender must not outlive the fixture; TearDown replaces it
        // before the object is destroyed.
        orv::TivoraStat::setSender([this](const std::string& url) { sent.push_back(url); });
    }
    void TearDown() override {
        // Without facts and sender being reset, later tests in the same process would still see
        // the values of this one.
        orv::TivoraStat::setFacts(std::nullopt);
        orv::TivoraStat::setSender(nullptr);
        ShellTest::TearDown();
    }
    std::vector<std::string> sent;
};

// Whole strings are compared, so field order and number format are part of the contract. A
// start-up time of 0.25 s is sent as btime=250.000000, whereas the 12.5 given to reportPlaytm is
// sent unscaled as vtm=12.500000. Empty text leaves a blank value, but a nullopt prints as (null),
// as in mid. The fractions used are exact in binary, so the six decimals are exact too.
TEST_F(StatTest, FourReportURLsExactly) {
    orv::TivoraStat::reportBootStrap(0.25f, 1, 2);
    orv::TivoraStat::reportFBuffer(std::string("h1"), std::string(""), 0, 0, 1200, -1, std::string(""),
                                   std::nullopt, std::string("-1"), std::string(""), 3);
    orv::TivoraStat::reportStuck(std::string("h1"), std::string(""), -1, 0, 1500, -1, std::string(""));
    orv::TivoraStat::reportPlaytm(std::string("h1"), 0, 0, 12.5f, 2, 3500, std::string(""));
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], "http://stat.test/stat/ecom_mobile/hbootstrap?" + kCommon +
                           "&btype=2&btime=250.000000&ok=1&sr=1136*640&mem=1024&tdisk=12000&fdisk=3000&jk=0"
                           "&rt=1388534400&ip=192.168.1.7&broken=0&imei=");
    EXPECT_EQ(sent[1], "http://stat.test/stat/ecom_mobile/hbuffer?" + kCommon +
                           "&ih=h1&svr=&ok=0&bpos=0.000000&btm=1200.000000&drate=-1.000000&jk=0&nrate=&msok=&ptype="
                           "&rt=1388534400&ip=192.168.1.7&cl=&mid=(null)&eid=-1&vid=&vt=3");
    EXPECT_EQ(sent[2], "http://stat.test/stat/ecom_mobile/hstuck?" + kCommon +
                           "&ih=h1&svr=&ok=-1&stkpos=0.000000&stktm=1500.000000&drate=-1.000000&jk=0&stkres=&ptype="
                           "&rt=1388534400&ip=192.168.1.7&cl=");
    EXPECT_EQ(sent[3], "http://stat.test/stat/ecom_mobile/hplaytm?" + kCommon +
                           "&ih=h1&spos=0.000000&epos=0.000000&vtm=12.500000&jk=0&pn=2&tu=3500.000000&ptype=&pbre="
                           "&rt=1388534400&ip=192.168.1.7&cl=");
}

// A negative duration passes through as -1.000000 and is not scaled to -1000. A missing MAC prints
// as (null), while an empty ip stays blank, so the two kinds of absence remain distinguishable.
TEST_F(StatTest, StartUpDurationAndMissingFacts) {
    auto facts = phoneFacts();
    facts.mac.reset();
    facts.ip.clear();
    facts.networkType = 2;
    facts.broken = 1;
    orv::TivoraStat::setFacts(facts);
    orv::TivoraStat::reportBootStrap(-1, 1, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("&mac=(null)&ver=1.0.2&nt=2&btype=1&btime=-1.000000&"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("&ip=&broken=1&imei="), std::string::npos) << sent[0];
}

// A value is escaped before it joins the query, so & = # and % inside it become %26 %3D %23 %25
// and cannot start a field, end the query or pass for an escape. The characters : / . , and * stay
// literal, and non-ASCII text is escaped byte by byte as UTF-8.
TEST_F(StatTest, ValuesCannotAddOrCutFields) {
    orv::TivoraStat::reportStuck(std::string("a&ok=0#x=%y 频道"), std::string("http://s.test:80/a,b*c"), -1, 0, 0,
                                 -1, std::string(""));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("&ih=a%26ok%3D0%23x%3D%25y%20%E9%A2%91%E9%81%93&svr=http://s.test:80/a,b*c&ok=-1&"),
              std::string::npos)
        << sent[0];
}

// Unlike the escaping of a single value, escapeURL receives a finished URL, so & and = must
// survive as separators. An existing %20 must stay %20 and not become %2520.
TEST(TivoraStatEscape, WholeURLEscapeKeepsPunctuationAndEscapes) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"http://h/p?a=1&b=2,3*4_5-6.7", "http://h/p?a=1&b=2,3*4_5-6.7"},
        {"http://h/p?t=<0a1b 2c3d>", "http://h/p?t=%3C0a1b%202c3d%3E"},
        {"http://h/p?q=\"x\"", "http://h/p?q=%22x%22"},
        {"http://h/p?n=中", "http://h/p?n=%E4%B8%AD"},
        {"http://h/p?e=%20", "http://h/p?e=%20"},
    };
    for (const auto& c : cases) EXPECT_EQ(orv::TivoraStat::escapeURL(c.in), c.out) << c.in;
}

// These functions do not return the facts fixed in SetUp: the resolution follows useScreen, and
// dev contains 7.0 where phoneFacts() has 7.0.4.
TEST_F(StatTest, DeviceFactsOfThisMachine) {
    EXPECT_EQ(orv::TivoraStat::screenResolution(), "1136*640");
    useScreen(shell::kShort);
    EXPECT_EQ(orv::TivoraStat::screenResolution(), "480*320");
    std::string dev = orv::TivoraStat::dev();
    // A machine name may contain commas, but dev must not.
    EXPECT_EQ(dev.find(','), std::string::npos);
    EXPECT_NE(dev.find("_7.0_"), std::string::npos) << dev;
    EXPECT_GT(orv::TivoraStat::freeMemory(), 0);
    // The reachability numbers are remapped for the report: 0 gives -1, 1 gives 2 and 2 gives 1.
    sys::Reachability::setOverride(0);
    EXPECT_EQ(orv::TivoraStat::networkType(), -1);
    sys::Reachability::setOverride(1);
    EXPECT_EQ(orv::TivoraStat::networkType(), 2);
    sys::Reachability::setOverride(2);
    EXPECT_EQ(orv::TivoraStat::networkType(), 1);
    sys::Reachability::setOverride(std::nullopt);
}

// Playback reports: the field values that change between scenarios.
class PlayerReportTest : public StatTest {
protected:
    // Finds a value by searching for "&name=", so btm is not mistaken for tm. The first field
    // follows ? and cannot be found this way. For ok, the value starts four characters after the
    // match; if it is the last field, the value runs to the end of the URL.
    static std::string field(const std::string& url, const std::string& name) {
        size_t at = url.find("&" + name + "=");
        if (at == std::string::npos) return "<missing>";
        at += name.size() + 2;
        return url.substr(at, url.find('&', at) - at);
    }
    // Returns the last path segment, such as hstuck. The backward search starts at the ?, so
    // slashes within field values do not matter.
    static std::string kind(const std::string& url) {
        size_t q = url.find('?');
        return url.substr(url.rfind('/', q) + 1, q - url.rfind('/', q) - 1);
    }
    // A stall of `seconds`, ended by the stream becoming playable.
    void stall(orv::PlayerReport& report, double seconds) {
        report.setIsBuffering(true);
        report.setBeginStallDate(clock->now());
        report.setIsBufferSuc(false);
        advance(seconds);
        report.setIsBufferSuc(true);
        // The report must come while isBuffering is still set, since without a stall in progress
        // reportStat sends nothing more after the first buffer report.
        report.reportStat();
        report.setIsBuffering(false);
    }
};

// The first reportStat covers the first buffer, later ones cover stalls. Up to the first play-time
// report the clock moves 1.2 + 1.5 + 2.0 + 0.3 = 5.0 s, hence vtm 5000, and the two stalls add up
// to tu 3500.
TEST_F(PlayerReportTest, FirstBufferStallsAndPlayTimeTwice) {
    orv::PlayerReport report(std::string("hash"), std::nullopt);
    advance(1.2);
    report.setKFirstBufferErrorCode(0);
    report.setIsFirstBufferSuc(true);
    report.reportStat();
    report.reportStat();   // no stall in progress: nothing
    stall(report, 1.5);
    stall(report, 2.0);
    advance(0.3);
    report.reportStatPlayTime();
    stall(report, 0.5);
    advance(1.0);
    report.reportStatPlayTime();

    // Must be fatal, because the loop below indexes expected with positions from sent.
    ASSERT_EQ(sent.size(), 6u);
    struct Expect { const char* kind; std::vector<std::pair<const char*, const char*>> fields; };
    const Expect expected[] = {
        {"hbuffer", {{"ih", "hash"}, {"ok", "0"}, {"btm", "1200.000000"}, {"mid", ""}, {"eid", "-1"}, {"vt", "3"}}},
        {"hstuck", {{"ok", "0"}, {"stktm", "1500.000000"}, {"drate", "-1.000000"}}},
        {"hstuck", {{"ok", "0"}, {"stktm", "2000.000000"}}},
        {"hplaytm", {{"pn", "2"}, {"tu", "3500.000000"}, {"vtm", "5000.000000"}}},
        {"hstuck", {{"ok", "0"}, {"stktm", "500.000000"}}},
        // The second play-time report covers only what came after the first.
        {"hplaytm", {{"pn", "1"}, {"tu", "500.000000"}, {"vtm", "1500.000000"}}},
    };
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(kind(sent[i]), expected[i].kind) << i;
        for (auto [name, value] : expected[i].fields) EXPECT_EQ(field(sent[i], name), value) << i << " " << name;
    }
}

// With no result set, the first buffer report carries ok=-1, and a missing hash gives an empty ih.
// A stall cut off before the buffer recovers is still sent, with ok=-1 and the time so far: 0.75 s
// gives 750.
TEST_F(PlayerReportTest, EndBeforeFirstBufferAndEndDuringAStall) {
    orv::PlayerReport early(std::nullopt, std::nullopt);
    advance(0.5);
    early.reportStat();
    early.reportStatPlayTime();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(field(sent[0], "ok"), "-1");
    EXPECT_EQ(field(sent[0], "ih"), "");
    EXPECT_EQ(field(sent[1], "pn"), "0");
    EXPECT_EQ(field(sent[1], "tu"), "0.000000");

    sent.clear();
    orv::PlayerReport report(std::string("h"), std::string(""));
    report.setKFirstBufferErrorCode(-3);
    report.reportStat();   // first buffer failed: code as set
    report.setIsBuffering(true);
    report.setIsBufferSuc(false);
    report.setBeginStallDate(clock->now());
    advance(0.75);
    report.reportStat();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(field(sent[0], "ok"), "-3");
    EXPECT_EQ(field(sent[1], "ok"), "-1");
    EXPECT_EQ(field(sent[1], "stktm"), "750.000000");
}

// With version 4.3 the first stall sends no hstuck and is also left out of the totals, so stalls
// of 1.0 s and 2.0 s give pn=1 and tu=2000.
TEST_F(PlayerReportTest, OldSystemsPassOverTheFirstStall) {
    sys::Settings::shared().set("system-version", "4.3");
    orv::PlayerReport report(std::string("h"), std::nullopt);
    report.setIsFirstBufferSuc(true);
    report.reportStat();
    stall(report, 1.0);   // passed over, not counted
    stall(report, 2.0);
    report.reportStatPlayTime();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(kind(sent[1]), "hstuck");
    EXPECT_EQ(field(sent[1], "stktm"), "2000.000000");
    EXPECT_EQ(field(sent[2], "pn"), "1");
    EXPECT_EQ(field(sent[2], "tu"), "2000.000000");
}

TEST_F(PlayerReportTest, NothingWhileSeeking) {
    orv::PlayerReport report(std::string("h"), std::nullopt);
    // Uses up the first buffer report, so the next reportStat could only concern the stall.
    report.reportStat();
    report.setIsSeeking(true);
    report.setIsBuffering(true);
    report.setBeginStallDate(clock->now());
    advance(1);
    report.reportStat();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(report.totalNumOfStalls(), 0);
}

}  // namespace
