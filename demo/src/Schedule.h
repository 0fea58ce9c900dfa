#pragma once
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sys/Json.h"

namespace demo {

// A programme as the client lists it: its start in local time, "yyyy-MM-dd HH:mm:ss".
struct Programme {
    std::string id;
    std::string name;
    std::string beginTime;
};

// Each channel's day of programmes, repeated every day; answers are computed around a moment.
class Schedule {
public:
    // From {"channels": {id: [{"start": "HH:mm", "name": ...}, ...]}}; an error text when malformed.
    static std::optional<std::string> load(const sys::Json& json, Schedule& into);

    // The `before` programmes before the one on air at `now`, that one, and the `after` next
    // ones, in time order. Empty for a channel without a schedule.
    std::vector<Programme> around(const std::string& channelId, std::time_t now, int before, int after) const;

private:
    struct Slot {
        int minute;   // minutes after midnight
        std::string name;
    };
    std::map<std::string, std::vector<Slot>> days_;
};

}  // namespace demo
