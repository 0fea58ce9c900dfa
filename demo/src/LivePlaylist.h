#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// A live playlist made from a short recorded loop: the window slides with wall-clock time and its
// media sequence numbers keep growing, so a player sees an endless stream. Segment k of the live
// stream is file (k mod loop length) of the recording, its clock moved on by the loops before it,
// so the stream's timestamps run on as a channel's do instead of starting over with each loop.
class LivePlaylist {
public:
    // Reads the segment durations of a recorded (VOD) playlist; none when it lists no segment.
    static std::optional<LivePlaylist> fromRecording(std::string_view m3u8);

    // The playlist at `now` seconds since the epoch, with `window` segments.
    std::string playlistAt(double now, int window = 4) const;
    // The file index that live segment `sequence` plays.
    int fileOfSegment(long long sequence) const;
    // The pass over the recording that live segment `sequence` belongs to; its clock runs that
    // many loop lengths ahead of its file's.
    long long loopOfSegment(long long sequence) const;
    int segmentCount() const { return static_cast<int>(durations_.size()); }
    double loopLength() const { return loopLength_; }

private:
    std::vector<double> durations_;
    double loopLength_ = 0;
};

}  // namespace demo
