#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "Reply.h"
#include "sys/Json.h"

namespace demo {

// What the next requests of one path suffer: a delay, another status, a broken body.
struct Fault {
    std::string path;   // a path, or a prefix ending in "/*" that covers every path below it
    double delay = 0;   // seconds
    int status = 0;     // 0: the path's own status
    // "truncated-json", "truncated-gzip", "wrong-charset", "html-error", or any other text sent
    // as the body itself; empty: the path's own body.
    std::string body;
    int times = 1;
};

// The switch behind /demo/fault: armed faults by path, each used up after its number of requests.
// Thread-safe.
class FaultSwitch {
public:
    // From the query keys path, delay, status, body and times; an error text in `error` when bad.
    static std::optional<Fault> parse(const std::map<std::string, std::string>& query, std::string& error);
    // Changes a reply as the fault says (the delay is the caller's to wait).
    static void shape(const Fault& fault, Reply& reply);
    // True when the fault's body takes the place of the answer ("html-error" or a literal body):
    // the path's handler must then not run, so a refused post leaves nothing behind.
    static bool replacesAnswer(const Fault& fault);

    void arm(Fault fault);   // replaces a fault armed earlier for the same path
    // Uses up one request of the fault of that path, or else of the longest prefix that covers it.
    std::optional<Fault> take(const std::string& path);
    void clear();
    sys::Json armed() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace demo
