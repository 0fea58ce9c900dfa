/*
 * Builds statistics reports as URLs with a query and sends them off without waiting for an answer.
 * Each report takes one set of device facts, appends its own measurements, and hands the text to
 * sendReportByURLString, which escapes it as a whole and queues an HTTP request. Facts and sender
 * can both be replaced from outside; one mutex guards the two replacements.
 */
#include "app/service/TivoraStat.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "app/utility/Utility.h"
#include "sys/Device.h"
#include "sys/Http.h"
#include "sys/Paths.h"
#include "sys/PercentEscape.h"
#include "sys/Reachability.h"
#include "sys/Settings.h"
#include "ui/Screen.h"

namespace orv {

namespace {

// Hold this whenever pinnedFacts or sender is touched. It is not recursive, so no code under the
// lock may call setFacts, setSender or facts.
std::mutex seamMutex;
std::optional<TivoraStat::Facts>& pinnedFacts() {
    static std::optional<TivoraStat::Facts> facts;
    return facts;
}
std::function<void(const std::string&)>& sender() {
    static std::function<void(const std::string&)> s;
    return s;
}

// "%f" of a single-precision value widened to double.
std::string f(float value) {
    // Large enough for any float: the longest has 39 digits before the point, and sign, point, six
    // decimals and the final zero bring it to 48.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

std::string esc(const std::optional<std::string>& value) { return TivoraStat::escapeValue(value); }

// Starts without a separator, so the caller puts "?" in front, and what follows must begin with
// "&".
std::string common(const TivoraStat::Facts& facts) {
    return "dev=" + esc(facts.dev) + "&mac=" + esc(facts.mac) + "&ver=" + TivoraStat::kClientVersion +
           "&nt=" + std::to_string(facts.networkType);
}

std::string base(const char* path) { return sys::Settings::shared().statHost() + path; }

TivoraStat::Facts facts() {
    {
        // The inner block releases the lock before currentFacts runs, so the device queries do not
        // hold up other threads.
        std::lock_guard lock(seamMutex);
        if (pinnedFacts()) return *pinnedFacts();
    }
    return TivoraStat::currentFacts();
}

}  // namespace

void TivoraStat::setFacts(std::optional<Facts> value) {
    std::lock_guard lock(seamMutex);
    pinnedFacts() = std::move(value);
}

void TivoraStat::setSender(std::function<void(const std::string&)> value) {
    std::lock_guard lock(seamMutex);
    sender() = std::move(value);
}

std::string TivoraStat::escapeValue(const std::optional<std::string>& value) {
    // An absent value is sent as the literal "(null)" and so stays distinct from an empty one,
    // which adds nothing after the "=".
    if (!value) return "(null)";
    // Everything outside this list is escaped, also "&" and "=", which would otherwise split the
    // query: "a&b" becomes "a%26b".
    return sys::percentEscape(*value, [](unsigned char c) {
        return sys::isAsciiAlphanumeric(c) || c == ':' || c == '/' || c == '.' || c == ',' || c == '_' || c == '-' ||
               c == '*';
    });
}

// Second pass, over the finished URL. It leaves "%" alone, so values already escaped by
// escapeValue are not escaped twice: "%26" stays "%26". "?", "&" and "=" also pass, as they now
// separate the parts.
std::string TivoraStat::escapeURL(const std::string& url) {
    return sys::percentEscape(url, [](unsigned char c) {
        return !(c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
                 c == '{' || c == '|' || c == '}');
    });
}

std::string TivoraStat::dev() {
    std::string machine = sys::Device::machine();
    for (char& c : machine)
        if (c == ',') c = '.';
    return sys::Device::model() + "_" + sys::Device::systemVersion() + "_" + machine;
}

// Wi-Fi is asked first, because the general status is also nonzero on it: 1 means Wi-Fi, 2 some
// other connection, -1 none.
int TivoraStat::networkType() {
    if (sys::Reachability::forLocalWiFi()->currentStatus() == 2) return 1;
    if (Utility::getNetWorkStatus() != 0) return 2;
    return -1;
}

std::string TivoraStat::getTimeStr() { return std::to_string(static_cast<int>(std::time(nullptr))); }

std::string TivoraStat::getIPAddressByHostName() { return sys::Device::ipv4Address().value_or(""); }

std::string TivoraStat::screenResolution() {
    const ui::Screen& screen = ui::Screen::mainScreen();
    // Height comes first, in pixels: bounds of 320 by 480 at scale 2 give "960*640".
    int h = static_cast<int>(screen.bounds().height() * screen.scale());
    int w = static_cast<int>(screen.bounds().width() * screen.scale());
    return std::to_string(h) + "*" + std::to_string(w);
}

int TivoraStat::freeMemory() {
    // Physical memory in units of 1024 * 1024 bytes, with the fraction cut off: 536870912 bytes
    // give 512.
    return static_cast<int>(static_cast<double>(sys::Device::physicalMemory()) / 1024 / 1024);
}

TivoraStat::Facts TivoraStat::currentFacts() {
    Facts facts;
    facts.dev = dev();
    facts.mac = sys::Device::macAddress();
    facts.networkType = networkType();
    facts.time = getTimeStr();
    facts.ip = getIPAddressByHostName();
    facts.screenResolution = screenResolution();
    facts.memory = freeMemory();
    // If the disk cannot be queried, both sizes keep the initial values from Facts.
    if (auto disk = sys::Device::diskSpace(sys::Paths::shared().documents())) {
        facts.totalDisk = static_cast<int>(static_cast<double>(disk->total) / 1024 / 1024);
        facts.freeDisk = static_cast<int>(static_cast<double>(disk->free) / 1024 / 1024);
    }
    facts.broken = Utility::isJailbroken() ? 1 : 0;
    return facts;
}

void TivoraStat::reportBootStrap(float seconds, int ok, int btype) {
    Facts d = facts();
    // Seconds become milliseconds, but a negative value passes unscaled, so a marker such as -1
    // arrives as "-1.000000" and 1.5 as "1500.000000".
    float btime = seconds >= 0 ? seconds * 1000 : seconds;
    std::string url = base("/ecom_mobile/hbootstrap") + "?" + common(d) + "&btype=" + std::to_string(btype) +
                      "&btime=" + f(btime) + "&ok=" + std::to_string(ok) + "&sr=" + esc(d.screenResolution) +
                      "&mem=" + std::to_string(d.memory) + "&tdisk=" + std::to_string(d.totalDisk) +
                      "&fdisk=" + std::to_string(d.freeDisk) + "&jk=0&rt=" + esc(d.time) + "&ip=" + esc(d.ip) +
                      "&broken=" + std::to_string(d.broken) + "&imei=";
    sendReportByURLString(url);
}

void TivoraStat::reportFBuffer(const std::optional<std::string>& ih, const std::optional<std::string>& svr, int ok,
                               float bpos, float btm, float drate, const std::optional<std::string>& cl,
                               const std::optional<std::string>& mid, const std::optional<std::string>& eid,
                               const std::optional<std::string>& vid, int vt) {
    // Taken once, so that all fields of a report come from the same snapshot.
    Facts d = facts();
    // Keys with nothing after the "=" are sent on purpose as empty fields. Optional texts go
    // through esc; numbers need no escaping.
    std::string url = base("/ecom_mobile/hbuffer") + "?" + common(d) + "&ih=" + esc(ih) + "&svr=" + esc(svr) +
                      "&ok=" + std::to_string(ok) + "&bpos=" + f(bpos) + "&btm=" + f(btm) + "&drate=" + f(drate) +
                      "&jk=0&nrate=&msok=&ptype=&rt=" + esc(d.time) + "&ip=" + esc(d.ip) + "&cl=" + esc(cl) +
                      "&mid=" + esc(mid) + "&eid=" + esc(eid) + "&vid=" + esc(vid) + "&vt=" + std::to_string(vt);
    sendReportByURLString(url);
}

void TivoraStat::reportStuck(const std::optional<std::string>& ih, const std::optional<std::string>& svr, int ok,
                             float stkpos, float stktm, float drate, const std::optional<std::string>& cl) {
    Facts d = facts();
    std::string url = base("/ecom_mobile/hstuck") + "?" + common(d) + "&ih=" + esc(ih) + "&svr=" + esc(svr) +
                      "&ok=" + std::to_string(ok) + "&stkpos=" + f(stkpos) + "&stktm=" + f(stktm) +
                      "&drate=" + f(drate) + "&jk=0&stkres=&ptype=&rt=" + esc(d.time) + "&ip=" + esc(d.ip) +
                      "&cl=" + esc(cl);
    sendReportByURLString(url);
}

void TivoraStat::reportPlaytm(const std::optional<std::string>& ih, float spos, float epos, float vtm, int pn,
                              float tu, const std::optional<std::string>& cl) {
    Facts d = facts();
    // Positions and times go out in the unit the caller gives; only reportBootStrap scales its
    // value.
    std::string url = base("/ecom_mobile/hplaytm") + "?" + common(d) + "&ih=" + esc(ih) + "&spos=" + f(spos) +
                      "&epos=" + f(epos) + "&vtm=" + f(vtm) + "&jk=0&pn=" + std::to_string(pn) + "&tu=" + f(tu) +
                      "&ptype=&pbre=&rt=" + esc(d.time) + "&ip=" + esc(d.ip) + "&cl=" + esc(cl);
    sendReportByURLString(url);
}

void TivoraStat::sendReportByURLString(const std::string& url) {
    std::string escaped = escapeURL(url);
    std::function<void(const std::string&)> catcher;
    {
        std::lock_guard lock(seamMutex);
        // Copied under the lock and called after its release, so a sender may itself call
        // setSender or file a report without a deadlock.
        catcher = sender();
    }
    if (catcher) {
        // A sender replaces the HTTP request entirely and runs on the caller's thread, receiving
        // the URL already escaped.
        catcher(escaped);
        return;
    }
    sys::HttpRequest request;
    request.url = escaped;
    sys::Http::shared().sharedQueue()->add(std::move(request));
}

}  // namespace orv
