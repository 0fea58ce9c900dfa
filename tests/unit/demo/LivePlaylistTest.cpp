#include "LivePlaylist.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// The lengths are uneven on purpose of the arithmetic below: the files start at 0, 2, 4 and 6.5 s,
// and the loop is 8 s long.
const char* recording =
    "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n"
    "#EXTINF:2.000000,\n0.ts\n#EXTINF:2.000000,\n1.ts\n#EXTINF:2.500000,\n2.ts\n#EXTINF:1.500000,\n3.ts\n#EXT-X-ENDLIST\n";

std::vector<std::string> segments(const std::string& playlist) {
    std::vector<std::string> out;
    std::regex line(R"((\d+)\.ts)");
    for (auto it = std::sregex_iterator(playlist.begin(), playlist.end(), line); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Gives the number after the first match of the tag, or -1 if there is none. The colon must follow
// the name directly, so a longer tag that starts with the same name does not match.
long long tag(const std::string& playlist, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(playlist, m, std::regex("#" + name + ":(\\d+)"))) return -1;
    return std::stoll(m[1]);
}

TEST(LivePlaylistTest, WindowSlidesWithTheClockOverTheLoop) {
    auto live = demo::LivePlaylist::fromRecording(recording);
    ASSERT_TRUE(live);
    EXPECT_DOUBLE_EQ(live->loopLength(), 8.0);

    // 100 loops in plus 4.1 s: the third file (2.0 + 2.0 <= 4.1 < 6.5) is on air, segment 402.
    std::string at = live->playlistAt(800 + 4.1);
    EXPECT_EQ(segments(at), (std::vector<std::string>{"399", "400", "401", "402"}));
    EXPECT_EQ(tag(at, "EXT-X-MEDIA-SEQUENCE"), 399);
    EXPECT_EQ(tag(at, "EXT-X-TARGETDURATION"), 3);   // the longest segment, rounded up
    // Segment 400 starts the recording again, but its clock runs on: no discontinuity.
    EXPECT_EQ(at.find("DISCONTINUITY"), std::string::npos);
    EXPECT_EQ(at.find("#EXT-X-ENDLIST"), std::string::npos);

    // A segment later the window has moved by one.
    std::string later = live->playlistAt(800 + 6.6);
    EXPECT_EQ(segments(later), (std::vector<std::string>{"400", "401", "402", "403"}));
}

TEST(LivePlaylistTest, LiveSegmentsPlayTheRecordingsFilesInTurn) {
    auto live = demo::LivePlaylist::fromRecording(recording);
    ASSERT_TRUE(live);
    struct Case {
        long long sequence;
        int file;
        long long loop;   // the pass over the recording, which sets how far its clock runs ahead
    };
    const Case cases[] = {{0, 0, 0}, {3, 3, 0}, {4, 0, 1}, {402, 2, 100}, {1000000000003LL, 3, 250000000000LL}};
    for (auto [sequence, file, loop] : cases) {
        EXPECT_EQ(live->fileOfSegment(sequence), file) << sequence;
        EXPECT_EQ(live->loopOfSegment(sequence), loop) << sequence;
    }
}

TEST(LivePlaylistTest, RecordingWithoutSegmentsGivesNone) {
    EXPECT_FALSE(demo::LivePlaylist::fromRecording(""));
    EXPECT_FALSE(demo::LivePlaylist::fromRecording("#EXTM3U\n#EXT-X-ENDLIST\n"));
    // There is a segment here, but the loop it makes is zero seconds long, and no clock time can
    // be placed in that.
    EXPECT_FALSE(demo::LivePlaylist::fromRecording("#EXTM3U\n#EXTINF:0,\n0.ts\n"));
}

}  // namespace
