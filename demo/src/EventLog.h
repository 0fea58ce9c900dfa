#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sys/Json.h"

namespace demo {

// What the service was sent that a test or a person may want to see afterwards: statistics
// reports, push registrations, comment and vote posts, feedback, sign-ins. Thread-safe.
class EventLog {
public:
    // With a raw query, the entry keeps it as received under "raw".
    void record(const std::string& kind, const std::string& path, const std::multimap<std::string, std::string>& query,
                const std::string& rawQuery = {});
    // {"stat": [...], "push": [...], ...}, each entry {"time", "path", "query"[, "raw"]}; with a kind, that list only.
    sys::Json entries(const std::string& kind = {}) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<sys::Json>> kinds_;
};

}  // namespace demo
