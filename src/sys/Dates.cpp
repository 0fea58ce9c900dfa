/*
 * Converts between seconds since 1970 and local-time text. parse() and format() walk the same
 * tokens from forEachToken(), one filling a Fields from text, the other printing one; toTime() and
 * toFields() cross between Fields and seconds. With a fixed offset that crossing is plain
 * arithmetic, otherwise it goes through the C library and so follows TZ. One mutex guards the zone
 * and the time source, and both are copied out before use.
 */
#include "sys/Dates.h"

#include <time.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "sys/Files.h"

namespace sys {

namespace {

struct Fields {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// With fixed set, offset (seconds east of UTC) decides; otherwise the C library's local zone does
// and offset is ignored.
struct Zone {
    bool fixed = false;
    int offset = 0;
    bool tzChanged = false;              // TZ was set by setTimeZone
    std::optional<std::string> savedTz;  // the process's TZ before that
};

std::mutex mutex;
Zone zone;
std::function<double()> nowSource;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (valid far beyond any date here).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, so a leap day falls at
    // the end of a year and shifts no later month.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before the month in a year that starts in March: April is month 1, (153 + 2) / 5 = 31,
    // the length of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, 719468 the days from 0000-03-01 to 1970-01-01, so the epoch
    // itself gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

Fields civilFromSeconds(long long seconds) {
    // Rounds down for negative times too, which keeps rest in 0 to 86399: -1 gives day -1 and rest
    // 86399, so 1969-12-31 23:59:59.
    long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    long long rest = seconds - days * 86400;
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters on the era's final
    // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    Fields f;
    f.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    f.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    f.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (f.month <= 2));
    f.hour = static_cast<int>(rest / 3600);
    f.minute = static_cast<int>(rest / 60 % 60);
    f.second = static_cast<int>(rest % 60);
    return f;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; parse() rejects other months before it calls this.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// A pattern token: a run of one field letter, or one literal character.
struct Token {
    char letter = 0;   // 0 for a literal
    size_t count = 0;
    char literal = 0;
};

bool isField(char c) { return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's'; }

// Calls fn for each token in order, with no way to stop early. "yyyyMMdd" gives three tokens, of
// counts 4, 2 and 2.
template <class Fn>
void forEachToken(std::string_view pattern, Fn fn) {
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            size_t end = pattern.find('\'', i + 1);
            if (end == i + 1) {   // '' is a quote
                fn(Token{0, 1, '\''});
                i += 2;
                continue;
            }
            // An unclosed quote runs to the end of the pattern.
            if (end == std::string_view::npos) end = pattern.size();
            for (size_t k = i + 1; k < end; ++k) fn(Token{0, 1, pattern[k]});
            i = end + 1;
        } else if (isField(c)) {
            size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            fn(Token{c, j - i, 0});
            i = j;
        } else {
            fn(Token{0, 1, c});
            ++i;
        }
    }
}

double toTime(const Fields& f, const Zone& z) {
    long long days = daysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day));
    long long seconds = days * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
    // Local time is ahead of UTC by the offset: with 28800, 1970-01-01 08:00 becomes 28800 - 28800
    // = 0.
    if (z.fixed) return static_cast<double>(seconds - z.offset);
    struct tm tm {};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    // Lets mktime work out whether daylight saving applies on that date; 0 would read summer times
    // as standard time.
    tm.tm_isdst = -1;
    // A time skipped by a daylight-saving change comes back moved by the change, as a clock would read it.
    return static_cast<double>(::mktime(&tm));
}

Fields toFields(double time, const Zone& z) {
    // floor, as a plain cast would round -0.5 up to second 0 instead of down to -1.
    long long seconds = static_cast<long long>(std::floor(time));
    if (z.fixed) return civilFromSeconds(seconds + z.offset);
    time_t t = static_cast<time_t>(seconds);
    struct tm tm {};
    if (!::localtime_r(&t, &tm)) return civilFromSeconds(seconds);
    return Fields{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Zone currentZone() {
    std::lock_guard lock(mutex);
    return zone;
}

// The caller must hold the mutex, which cannot be locked twice. An empty savedTz means TZ was
// unset, so it is unset again.
void restoreTz() {
    if (!zone.tzChanged) return;
    if (zone.savedTz)
        ::setenv("TZ", zone.savedTz->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    zone.tzChanged = false;
    zone.savedTz.reset();
}

}  // namespace

std::optional<double> Dates::parse(std::string_view text, std::string_view pattern) {
    Fields f;
    size_t pos = 0;
    // Once false, the remaining tokens are skipped, since the walk itself runs on to the end of
    // the pattern.
    bool ok = true;
    forEachToken(pattern, [&](const Token& t) {
        if (!ok) return;
        if (t.letter == 0) {
            ok = pos < text.size() && text[pos] == t.literal;
            ++pos;
            return;
        }
        // Four-letter years take exactly four digits; the two-letter fields take one or two, as
        // hand-written times like "9:05" come in.
        size_t minDigits = t.count >= 3 ? t.count : 1, maxDigits = t.count >= 3 ? t.count : 2;
        size_t start = pos;
        int value = 0;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
            value = value * 10 + (text[pos++] - '0');
        // Digits are taken greedily: "905" under "HHmm" reads 90 as the hour and fails, while
        // "9:05" under "HH:mm" stops at the colon.
        if (pos - start < minDigits) {
            ok = false;
            return;
        }
        switch (t.letter) {
            case 'y': f.year = t.count == 2 ? 2000 + value : value; break;   // "yy": this century
            case 'M': f.month = value; ok = value >= 1 && value <= 12; break;
            case 'd': f.day = value; ok = value >= 1 && value <= 31; break;
            case 'H': f.hour = value; ok = value <= 23; break;
            // Without a day-half mark a 12-hour time reads as the morning.
            case 'h': f.hour = value % 12; ok = value >= 1 && value <= 12; break;
            case 'm': f.minute = value; ok = value <= 59; break;
            case 's': f.second = value; ok = value <= 59; break;
        }
    });
    if (!ok || pos != text.size()) return std::nullopt;
    // Checked after all fields are read, since the day may come before its month and year.
    // 30/02/2024 passes the limit of 31 above but fails here, as 30 > 29.
    if (f.day > daysInMonth(f.year, f.month)) return std::nullopt;
    return toTime(f, currentZone());
}

std::string Dates::format(double time, std::string_view pattern) {
    // Far beyond any calendar date the program shows (and beyond what the arithmetic holds).
    if (!std::isfinite(time) || std::fabs(time) > 1e14) return {};
    Fields f = toFields(time, currentZone());
    std::string out;
    forEachToken(pattern, [&](const Token& t) {
        if (t.letter == 0) {
            out += t.literal;
            return;
        }
        int value = 0;
        switch (t.letter) {
            case 'y': value = t.count == 2 ? f.year % 100 : f.year; break;
            case 'M': value = f.month; break;
            case 'd': value = f.day; break;
            case 'H': value = f.hour; break;
            // Hours 0 and 12 both print as 12, and 13 prints as 1.
            case 'h': value = f.hour % 12 == 0 ? 12 : f.hour % 12; break;
            case 'm': value = f.minute; break;
            case 's': value = f.second; break;
        }
        char buffer[16];
        // The run length is a minimum width: month 7 under "MM" gives "07", and 12 under "M" still
        // gives "12".
        std::snprintf(buffer, sizeof buffer, "%0*d", static_cast<int>(t.count), value);
        out += buffer;
    });
    return out;
}

double Dates::now() {
    std::function<double()> source;
    {
        std::lock_guard lock(mutex);
        source = nowSource;
    }
    // Called with the mutex released, so the source may use Dates itself without a deadlock.
    if (source) return source();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Dates::setNowSource(std::function<double()> source) {
    std::lock_guard lock(mutex);
    nowSource = std::move(source);
}

void Dates::setUtcOffset(int seconds) {
    std::lock_guard lock(mutex);
    // Gives the process its own TZ back first, so a zone set by name does not outlast the switch
    // to an offset.
    restoreTz();
    zone.fixed = true;
    zone.offset = seconds;
}

bool Dates::setTimeZone(const std::string& name) {
    // Only names of the system's zone files, so the text cannot point TZ at a file elsewhere.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '+')) return false;
    const char* dir = std::getenv("TZDIR");
    std::string file = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
    // A region such as "Asia" is a folder and names no zone. Failing here leaves the current zone
    // as it was.
    if (!Files::exists(file) || Files::isDirectory(file)) return false;
    std::lock_guard lock(mutex);
    // Saved on the first change alone: a second call would otherwise store the earlier zone name
    // as the process's own TZ.
    if (!zone.tzChanged) {
        const char* tz = std::getenv("TZ");
        zone.savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        zone.tzChanged = true;
    }
    ::setenv("TZ", name.c_str(), 1);
    ::tzset();
    zone.fixed = false;
    return true;
}

void Dates::useLocalTimeZone() {
    std::lock_guard lock(mutex);
    restoreTz();
    zone.fixed = false;
    zone.offset = 0;
}

}  // namespace sys
