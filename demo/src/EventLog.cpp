/*
 * Keeps received requests in memory, grouped by kind and in order of arrival, and hands them out
 * as JSON copies. The mutex guards the map.
 */
#include "EventLog.h"

#include <chrono>

namespace demo {

void EventLog::record(const std::string& kind, const std::string& path,
                      const std::multimap<std::string, std::string>& query, const std::string& rawQuery) {
    sys::Json params = sys::Json::object();
    for (auto& [key, value] : query) params[key] = value;   // a repeated key keeps its last value
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    sys::Json entry = {{"time", now}, {"path", path}, {"query", std::move(params)}};
    if (!rawQuery.empty()) entry["raw"] = rawQuery;
    // The entry is complete by now, so the lock covers just the append.
    std::lock_guard lock(mutex_);
    kinds_[kind].push_back(std::move(entry));
}

sys::Json EventLog::entries(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    sys::Json out = sys::Json::object();
    // These kinds appear even when nothing was recorded, as empty lists.
    for (const char* k : {"stat", "push", "comment", "vote", "feedback", "signin"}) out[k] = sys::Json::array();
    for (auto& [k, list] : kinds_)
        for (auto& entry : list) out[k].push_back(entry);
    // A kind that is not found gives an empty list.
    if (!kind.empty()) return out.value(kind, sys::Json::array());
    return out;
}

}  // namespace demo
