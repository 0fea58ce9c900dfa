/*
 * Holds faults armed for request paths and applies them to replies. parse checks a query and
 * builds a fault, arm stores it under its path, and take hands out a copy while using up one of
 * its times. shape then changes a reply as that copy says, and replacesAnswer tells whether the
 * body would be replaced outright. The mutex guards the map of armed faults; parse, shape and
 * replacesAnswer work on their arguments alone.
 */
#include "FaultSwitch.h"

#include <cstdlib>
#include <string_view>

namespace demo {

namespace {

// The whole text must be a number: "1.5" passes, "5s" does not, because strtod stops at the "s".
bool parseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

}  // namespace

std::optional<Fault> FaultSwitch::parse(const std::map<std::string, std::string>& query, std::string& error) {
    auto get = [&](const char* key) -> std::optional<std::string> {
        auto found = query.find(key);
        if (found == query.end()) return std::nullopt;
        return found->second;
    };
    Fault fault;
    fault.path = get("path").value_or("");
    if (fault.path.empty() || fault.path[0] != '/') { error = "path must start with /"; return std::nullopt; }
    if (fault.path.rfind("/demo/", 0) == 0) { error = "the /demo/ paths cannot be faulted"; return std::nullopt; }
    // A prefix fault is "/some/folder/*": one star, last, right after a "/".
    if (auto star = fault.path.find('*');
        star != std::string::npos && (star + 1 != fault.path.size() || fault.path[star - 1] != '/')) {
        error = "a * may only end a path, after its last /";
        return std::nullopt;
    }
    double number = 0;
    if (auto delay = get("delay")) {
        if (!parseNumber(*delay, number) || number < 0 || number > 120) { error = "delay must be 0 to 120 seconds"; return std::nullopt; }
        fault.delay = number;
    }
    if (auto status = get("status")) {
        // The range is tested before the cast, so the value fits an int by then. Comparing with
        // the cast value refuses fractions such as 404.5.
        if (!parseNumber(*status, number) || number < 100 || number > 599 || number != static_cast<int>(number)) {
            error = "status must be an HTTP status from 100 to 599";
            return std::nullopt;
        }
        fault.status = static_cast<int>(number);
    }
    fault.body = get("body").value_or("");
    if (auto times = get("times")) {
        if (!parseNumber(*times, number) || number < 1 || number > 100000 || number != static_cast<int>(number)) {
            error = "times must be a whole number from 1";
            return std::nullopt;
        }
        fault.times = static_cast<int>(number);
    }
    if (fault.delay == 0 && fault.status == 0 && fault.body.empty()) { error = "a fault needs delay, status or body"; return std::nullopt; }
    return fault;
}

void FaultSwitch::shape(const Fault& fault, Reply& reply) {
    // Applied first, because the html-error page below prints the reply's status.
    if (fault.status) reply.status = fault.status;
    if (fault.body.empty()) return;
    if (fault.body == "truncated-json") {
        // Cuts at half the length, rounded down: 101 bytes become 50.
        reply.body.resize(reply.body.size() / 2);
    } else if (fault.body == "truncated-gzip") {
        reply.forceGzip = true;   // the service cuts the compressed bytes
    } else if (fault.body == "wrong-charset") {
        // The bytes stay UTF-8 while the header names Latin-1, so Chinese text arrives garbled.
        auto at = reply.contentType.find("charset=");
        // Drops the old charset and what follows it, then the loop trims the separator:
        // "text/plain; charset=utf-8" becomes "text/plain" before the new charset is added.
        if (at != std::string::npos) reply.contentType.erase(at);
        while (!reply.contentType.empty() && (reply.contentType.back() == ' ' || reply.contentType.back() == ';'))
            reply.contentType.pop_back();
        reply.contentType += "; charset=iso-8859-1";
    } else if (fault.body == "html-error") {
        // 500 is only the default; a status named by the fault stays.
        if (!fault.status) reply.status = 500;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = "<html><head><title>" + std::to_string(reply.status) +
                     " Internal Server Error</title></head><body><h1>Internal Server Error</h1>"
                     "<p>The server could not answer this request.</p></body></html>";
    } else {
        // Any other text is itself the new body, and the content type stays as it was.
        reply.body = fault.body;
    }
}

// Names the modes in which shape alters the existing answer instead of replacing it. A new mode of
// that sort in shape has to be added here too. A fault with no body gives false.
bool FaultSwitch::replacesAnswer(const Fault& fault) {
    return !fault.body.empty() && fault.body != "truncated-json" && fault.body != "truncated-gzip" &&
           fault.body != "wrong-charset";
}

void FaultSwitch::arm(Fault fault) {
    std::lock_guard lock(mutex_);
    std::string path = fault.path;
    // Arming a path again replaces its earlier fault, including the times it had left.
    faults_[path] = std::move(fault);
}

std::optional<Fault> FaultSwitch::take(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = faults_.find(path);
    if (found == faults_.end()) {
        size_t longest = 0;
        for (auto it = faults_.begin(); it != faults_.end(); ++it) {
            const std::string& p = it->first;
            if (p.back() != '*') continue;
            std::string_view prefix(p.data(), p.size() - 1);   // keeps the "/"
            if (prefix.size() > longest && path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
                longest = prefix.size();
                found = it;
            }
        }
        if (found == faults_.end()) return std::nullopt;
    }
    // Copied before the count goes down, since the entry may be erased next. With times at 1 the
    // count reaches 0 and the fault is gone after this use.
    Fault fault = found->second;
    if (--found->second.times <= 0) faults_.erase(found);
    return fault;
}

void FaultSwitch::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// Here times is the number of uses still left.
sys::Json FaultSwitch::armed() const {
    std::lock_guard lock(mutex_);
    sys::Json list = sys::Json::array();
    for (auto& [path, f] : faults_)
        list.push_back({{"path", f.path}, {"delay", f.delay}, {"status", f.status}, {"body", f.body}, {"times", f.times}});
    return list;
}

}  // namespace demo
