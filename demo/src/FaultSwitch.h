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
    std::string path;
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

    void arm(Fault fault);   // replaces a fault armed earlier for the same path
    std::optional<Fault> take(const std::string& path);   // uses up one request
    void clear();
    sys::Json armed() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace demo
