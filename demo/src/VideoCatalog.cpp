/*
 * Parses the video and filter JSON into memory and answers list queries from it. Loading validates
 * everything into a scratch catalog and replaces the target only on success, so a failed load
 * leaves the earlier data in place. For a query, the definitions of its media key decide which
 * query keys narrow the list and which values are accepted; what remains is sorted and cut into a
 * page. Pages and lookups hand out pointers into the catalog's own storage, valid only until it is
 * loaded again or destroyed.
 */
#include "VideoCatalog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace demo {

namespace {

// Strict positive decimal: "2" yes; "", "0", "-1", "2x", "99999999999" no.
std::optional<int> positive(const std::string& text) {
    // Nine digits at most keep the value below 1,000,000,000, so atoi cannot overflow. Leading
    // zeros count towards the nine.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int value = std::atoi(text.c_str());
    if (value < 1) return std::nullopt;
    return value;
}

// A group with one of these values is skipped before the value is looked up among the offered
// keys.
bool isNoRestriction(const std::string& key) { return key == "total" || key == "all"; }

// The keys a filter group offers, from its "list" (and its region "mapping", for "cate").
std::set<std::string> offeredKeys(const sys::Json& group) {
    std::set<std::string> keys;
    auto add = [&](const sys::Json& list) {
        if (!list.is_array()) return;
        for (auto& item : list)
            if (item.is_object() && item.value("key", sys::Json()).is_string()) keys.insert(item["key"].get<std::string>());
    };
    add(group.value("list", sys::Json()));
    if (group.value("mapping", sys::Json()).is_object())
        for (auto& [region, list] : group["mapping"].items()) add(list);
    return keys;
}

// Shorter first, then by characters, which puts decimal ids without leading zeros in numeric
// order: "99" before "100", where plain text comparison would put it after.
bool midBefore(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

std::optional<std::string> VideoCatalog::load(const sys::Json& videos, const sys::Json& filters, VideoCatalog& into) {
    VideoCatalog catalog;
    if (!filters.is_object() || !filters.value("mediaTypes", sys::Json()).is_object())
        return "filters: no \"mediaTypes\" object";
    for (auto& [key, payload] : filters["mediaTypes"].items()) {
        if (!payload.is_object() || !payload.value("sort", sys::Json()).is_array() ||
            !payload.value("content", sys::Json()).is_object())
            return "filters of " + key + ": needs \"sort\" and \"content\"";
        catalog.definitions_[key] = payload;
    }
    if (!videos.is_object() || !videos.value("videos", sys::Json()).is_array()) return "videos: no \"videos\" list";
    std::set<std::string> mids;
    for (auto& item : videos["videos"]) {
        if (!item.is_object()) return "videos: an entry is not an object";
        Video v;
        // Each field is required: at() throws when one is missing, and the handler returns that as
        // an error text, with "?" standing for an absent mid.
        try {
            v.mid = item.at("mid").get<std::string>();
            v.name = item.at("name").get<std::string>();
            v.cate = item.at("cate").get<std::string>();
            v.region = item.at("region").get<std::string>();
            v.releaseTime = item.at("rtime").get<std::string>();
            v.poster = item.at("poster").get<std::string>();
            v.encode = item.at("vod").get<std::string>();
            v.documentForm = item.at("form").get<std::string>();
            v.seconds = item.at("timelength").get<int>();
            v.playCount = item.at("playnum").get<long long>();
        } catch (const sys::Json::exception& e) {
            return "videos: entry " + item.value("mid", std::string("?")) + ": " + e.what();
        }
        // find() stops at the first match, so a second video with the same mid could never be
        // reached by it.
        if (!mids.insert(v.mid).second) return "videos: mid " + v.mid + " appears twice";
        catalog.videos_.push_back(std::move(v));
    }
    into = std::move(catalog);
    return std::nullopt;
}

const sys::Json* VideoCatalog::definitions(const std::string& mediaKey) const {
    auto found = definitions_.find(mediaKey);
    return found == definitions_.end() ? nullptr : &found->second;
}

const Video* VideoCatalog::find(const std::string& mid) const {
    for (auto& v : videos_)
        if (v.mid == mid) return &v;
    return nullptr;
}

bool VideoCatalog::matches(const Video& video, const std::string& group, const std::string& value,
                           const std::string& oldestYear) const {
    if (group == "cate") return video.cate == value;
    if (group == "region") return video.region == value;
    if (group == "date") {
        // "2023-05-01 10:00:00" gives "2023". Years compare as text, which agrees with their
        // numeric order while they have four digits.
        std::string year = video.releaseTime.substr(0, 4);
        // "older" is everything before the earliest year the group offers by name.
        if (value == "older") return year < oldestYear;
        return year == value;
    }
    return true;   // a group the videos carry no field for narrows nothing
}

VideoPage VideoCatalog::page(const std::map<std::string, std::string>& query, std::string& error) const {
    error.clear();
    // Returns a pointer so that an absent key can be told from an empty value: without "page" the
    // first page is served, while an empty "page" is an error.
    auto get = [&](const char* key) -> const std::string* {
        auto found = query.find(key);
        return found == query.end() ? nullptr : &found->second;
    };
    const std::string* mediaKey = get("videotype");
    const sys::Json* defs = mediaKey ? definitions(*mediaKey) : nullptr;
    if (!defs) {
        error = mediaKey ? "unknown videotype: " + *mediaKey : "missing videotype";
        return {};
    }
    int pageNumber = 1, pageSize = defaultPageSize;
    if (const std::string* p = get("page")) {
        auto value = positive(*p);
        if (!value) { error = "page must be a number from 1"; return {}; }
        pageNumber = *value;
    }
    if (const std::string* s = get("pagesize")) {
        auto value = positive(*s);
        if (!value || *value > largestPageSize) { error = "pagesize must be a number from 1 to 100"; return {}; }
        pageSize = *value;
    }
    const sys::Json& content = (*defs)["content"];
    std::string order = "pl";
    if (const std::string* o = get("order")) {
        // The order must be offered by this media type and also be known to the comparator below;
        // one offered by the data alone would otherwise sort by mid without a word.
        bool offered = content.contains("order") && offeredKeys(content["order"]).count(*o);
        if (!offered || (*o != "pl" && *o != "rt" && *o != "tl")) { error = "unknown order: " + *o; return {}; }
        order = *o;
    }

    std::vector<const Video*> chosen;
    for (auto& v : videos_) chosen.push_back(&v);
    // Only groups named in "sort" narrow the list, each working on what the earlier ones left.
    for (auto& group : (*defs)["sort"]) {
        if (!group.is_string() || group == "order") continue;
        const std::string key = group.get<std::string>();
        const std::string* value = get(key.c_str());
        if (!value || isNoRestriction(*value)) continue;
        bool offered = content.contains(key) && offeredKeys(content[key]).count(*value);
        // With "2024", "2023" and "older" offered, this ends as "2023", so "older" keeps 2022 and
        // before. With no four-digit key it stays "9999".
        std::string oldestYear = "9999";
        if (key == "date")
            for (auto& k : offeredKeys(content[key]))
                if (k.size() == 4 && std::all_of(k.begin(), k.end(), ::isdigit)) oldestYear = std::min(oldestYear, k);
        // A value that is not offered removes all videos, giving an empty page and no error,
        // unlike an unknown order.
        std::erase_if(chosen, [&](const Video* v) { return !offered || !matches(*v, key, *value, oldestYear); });
    }
    // Equal values fall through to the mid, which is unique, so the sequence is fixed and a video
    // does not drift between pages from one request to the next.
    std::stable_sort(chosen.begin(), chosen.end(), [&](const Video* a, const Video* b) {
        if (order == "rt" && a->releaseTime != b->releaseTime) return a->releaseTime > b->releaseTime;
        if (order == "pl" && a->playCount != b->playCount) return a->playCount > b->playCount;
        if (order == "tl" && a->seconds != b->seconds) return a->seconds > b->seconds;   // longest first
        return midBefore(a->mid, b->mid);
    });

    VideoPage page;
    page.total = static_cast<int>(chosen.size());
    // Rounds up: 41 videos at 20 a page give (41 + 19) / 20 = 3 pages, and no videos give 0.
    page.pageCount = (page.total + pageSize - 1) / pageSize;
    // Widened before multiplying, since page 999999999 at 100 a page exceeds an int. A page past
    // the end adds no videos but still reports the totals.
    size_t first = static_cast<size_t>(pageNumber - 1) * static_cast<size_t>(pageSize);
    for (size_t i = first; i < chosen.size() && i < first + static_cast<size_t>(pageSize); ++i)
        page.videos.push_back(chosen[i]);
    return page;
}

}  // namespace demo
