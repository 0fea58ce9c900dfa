/*
 * Computes the programmes around a moment from a daily list of start times. load checks the data,
 * sorts each channel's slots by minute and replaces the target after the last channel has passed.
 * around relies on that order to find the slot on air, then counts slots across midnight in both
 * directions and turns each into a local date and time.
 */
#include "Schedule.h"

#include <algorithm>
#include <cstdio>

namespace demo {

namespace {

bool parseClock(const std::string& text, int& minute) {
    int h = 0, m = 0;
    char tail = 0;
    // The trailing %c must find nothing, so a good text converts exactly two fields: "08:30" gives
    // 2, while "08:30x" gives 3 and is refused.
    if (std::sscanf(text.c_str(), "%2d:%2d%c", &h, &m, &tail) != 2) return false;
    if (h < 0 || h > 23 || m < 0 || m > 59) return false;
    minute = h * 60 + m;
    return true;
}

}  // namespace

std::optional<std::string> Schedule::load(const sys::Json& json, Schedule& into) {
    if (!json.is_object() || !json.contains("channels") || !json["channels"].is_object())
        return "schedule: no \"channels\" object";
    Schedule schedule;
    for (auto& [channel, list] : json["channels"].items()) {
        // An empty list is refused because around divides by the number of slots.
        if (!list.is_array() || list.empty()) return "schedule of channel " + channel + ": not a list of programmes";
        std::vector<Slot> slots;
        for (auto& item : list) {
            Slot slot;
            if (!item.is_object() || !item.value("name", sys::Json()).is_string() ||
                !parseClock(item.value("start", std::string()), slot.minute))
                return "schedule of channel " + channel + ": a programme needs \"start\" (HH:mm) and \"name\"";
            slot.name = item["name"].get<std::string>();
            slots.push_back(std::move(slot));
        }
        std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.minute < b.minute; });
        schedule.days_[channel] = std::move(slots);
    }
    into = std::move(schedule);
    return std::nullopt;
}

std::vector<Programme> Schedule::around(const std::string& channelId, std::time_t now, int before, int after) const {
    auto found = days_.find(channelId);
    if (found == days_.end()) return {};
    const auto& slots = found->second;
    const int perDay = static_cast<int>(slots.size());

    std::tm today{};
    localtime_r(&now, &today);
    const int minuteNow = today.tm_hour * 60 + today.tm_min;

    // Slot index counted across days: day offset * perDay + slot. The programme on air is the last
    // one that started at or before now (before the day's first slot, yesterday's last one).
    int current = -1;
    for (int i = 0; i < perDay; ++i)
        if (slots[i].minute <= minuteNow) current = i;

    std::vector<Programme> out;
    for (int k = current - before; k <= current + after; ++k) {
        // Division rounded down for negative k too. With 3 slots a day, k = -1 gives day -(3 / 3)
        // = -1 and slot -1 + 3 = 2, yesterday's last; k = 4 gives day 1 and slot 1.
        int day = k >= 0 ? k / perDay : -((-k + perDay - 1) / perDay);
        int slot = k - day * perDay;
        // mktime normalises the day and minute overflow in local time, daylight saving included.
        std::tm start = today;
        start.tm_mday += day;
        start.tm_hour = 0;
        start.tm_min = slots[slot].minute;
        start.tm_sec = 0;
        // -1 makes mktime work out the daylight saving flag for that day instead of taking over
        // today's.
        start.tm_isdst = -1;
        std::time_t when = std::mktime(&start);
        std::tm local{};
        localtime_r(&when, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        char id[64];
        std::strftime(id, sizeof id, "%Y%m%d", &local);
        // The id is built from channel, start date and slot position, so a programme keeps its id
        // from one answer to the next.
        out.push_back({channelId + "-" + id + "-" + std::to_string(slot + 1), slots[slot].name, text});
    }
    return out;
}

}  // namespace demo
