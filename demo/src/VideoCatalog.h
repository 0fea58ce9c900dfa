#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sys/Json.h"

namespace demo {

struct Video {
    std::string mid;
    std::string name;
    std::string cate;
    std::string region;
    std::string releaseTime;   // "yyyy-MM-dd HH:mm:ss"
    std::string poster;        // file below the posters folder
    std::string encode;        // the on-demand stream it plays
    std::string documentForm;  // "list" or "playlist": the form of its play-URL document
    int seconds = 0;
    long long playCount = 0;
};

struct VideoPage {
    int total = 0;       // videos matching the filters, on all pages
    int pageCount = 0;
    std::vector<const Video*> videos;
};

// The on-demand library: its filter definitions per media key and its videos, narrowed, ordered
// and paged by a list query.
class VideoCatalog {
public:
    static constexpr int defaultPageSize = 20;
    static constexpr int largestPageSize = 100;

    // From the videos file ({"videos": [...]}) and the filters file ({"mediaTypes": {key: payload}}).
    static std::optional<std::string> load(const sys::Json& videos, const sys::Json& filters, VideoCatalog& into);

    // The filter definitions payload of a media key; none for an unknown key.
    const sys::Json* definitions(const std::string& mediaKey) const;

    // One page for the query's "videotype", "page", "pagesize", "order" and filter-group keys;
    // other keys are ignored. A value a group does not offer matches nothing; malformed paging, an
    // unknown media key or order is an error text in `error`.
    VideoPage page(const std::map<std::string, std::string>& query, std::string& error) const;

    const Video* find(const std::string& mid) const;
    const std::vector<Video>& videos() const { return videos_; }

private:
    bool matches(const Video& video, const std::string& group, const std::string& value,
                 const std::string& oldestYear) const;

    std::vector<Video> videos_;
    std::map<std::string, sys::Json> definitions_;
};

}  // namespace demo
