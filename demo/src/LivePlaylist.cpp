/*
 * Computes a sliding HLS window purely from the time passed in, so nothing advances between calls.
 * fromRecording() stores the durations and their sum once, and the const methods then do
 * arithmetic on them. Their divisions need at least one duration, hence no playlist for an empty
 * list.
 */
#include "LivePlaylist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace demo {

std::optional<LivePlaylist> LivePlaylist::fromRecording(std::string_view m3u8) {
    LivePlaylist playlist;
    size_t start = 0;
    while (start < m3u8.size()) {
        size_t end = m3u8.find('\n', start);
        if (end == std::string_view::npos) end = m3u8.size();
        std::string line(m3u8.substr(start, end - start));
        if (line.rfind("#EXTINF:", 0) == 0) {
            // strtod stops at the comma after the number; text that is no number gives 0 and is
            // dropped.
            double duration = std::strtod(line.c_str() + 8, nullptr);
            if (duration > 0) playlist.durations_.push_back(duration);
        }
        start = end + 1;
    }
    if (playlist.durations_.empty()) return std::nullopt;
    for (double d : playlist.durations_) playlist.loopLength_ += d;
    return playlist;
}

int LivePlaylist::fileOfSegment(long long sequence) const {
    long long n = static_cast<long long>(durations_.size());
    // Adding n keeps negative sequences in range: with n = 3, -1 gives file 2.
    return static_cast<int>(((sequence % n) + n) % n);
}

long long LivePlaylist::loopOfSegment(long long sequence) const {
    long long n = static_cast<long long>(durations_.size());
    // Division truncates toward zero, so a negative remainder takes one more off: -1 of 3 is loop
    // -1.
    return sequence / n - (sequence % n < 0 ? 1 : 0);
}

std::string LivePlaylist::playlistAt(double now, int window) const {
    const long long n = static_cast<long long>(durations_.size());
    long long loops = static_cast<long long>(std::floor(now / loopLength_));
    double offset = now - static_cast<double>(loops) * loopLength_;
    long long index = 0;
    // Durations 10, 10, 5 with offset 12 stop at index 1, as 20 > 12.
    for (double elapsed = durations_[0]; index + 1 < n && elapsed <= offset; elapsed += durations_[++index]) {}
    long long current = loops * n + index;
    long long first = current - window + 1;
    if (first < 0) first = 0;

    double longest = 0;
    for (double d : durations_) longest = std::max(longest, d);
    std::string out = "#EXTM3U\n#EXT-X-VERSION:3\n";
    out += "#EXT-X-TARGETDURATION:" + std::to_string(static_cast<int>(std::ceil(longest))) + "\n";
    out += "#EXT-X-MEDIA-SEQUENCE:" + std::to_string(first) + "\n";
    for (long long k = first; k <= current; ++k) {
        char extinf[48];
        std::snprintf(extinf, sizeof extinf, "#EXTINF:%.6f,\n", durations_[static_cast<size_t>(k % n)]);
        out += extinf;
        out += std::to_string(k) + ".ts\n";
    }
    return out;
}

}  // namespace demo
