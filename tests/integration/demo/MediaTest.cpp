// Streams, posters and play-URL documents, as a player and an image loader fetch them.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <set>

#include "DemoFixture.h"

extern char** environ;

namespace {

// Runs ffprobe with fixed arguments (no shell) and returns its standard output.
std::string probe(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes into the pipe; error messages stay on the test's own stderr.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // ffprobe counts this timeout in microseconds, so a stalled stream ends the probe after 10
    // seconds.
    std::vector<std::string> all = {"ffprobe", "-v", "error", "-rw_timeout", "10000000"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "ffprobe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end before reading. While it stays open, read() would
    // never report the end and the loop would hang. It also makes a failed spawn yield empty text.
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    // The wait comes after the pipe is drained: a child blocked on a full pipe could not exit.
    // Without a successful spawn there is no child to wait for.
    if (spawned == 0) waitpid(pid, nullptr, 0);
    return text;
}

// Decodes the first five video packets of a stream; one line "frame,W,H" per decoded frame.
int videoFrames(const std::string& address) {
    // "%+#5" stops after five packets. The count looks for the size 320,180 anywhere in the text,
    // so it works with or without a section name in front. Callers ask for only three frames, as a
    // decoder may hold some back.
    std::string out = probe({"-select_streams", "v:0", "-read_intervals", "%+#5", "-show_entries", "frame=width,height",
                             "-of", "csv=p=0", address});
    int frames = 0;
    for (size_t at = out.find("320,180"); at != std::string::npos; at = out.find("320,180", at + 1)) ++frames;
    return frames;
}

class MediaTest : public DemoFixture {
protected:
    sys::Json firstPage() { return getJson("/list/video/?videotype=orvaline&page=1&pagesize=100")["data"]["lists"]; }
    // Turns an absolute address from an answer into the path that get() takes: the REST base
    // followed by "/poster/a.jpg" gives "/poster/a.jpg". An address on another base fails the
    // test.
    std::string pathOf(const std::string& address) {
        EXPECT_EQ(address.rfind(service.restBase(), 0), 0u) << address;
        return address.substr(service.restBase().size());
    }
};

TEST_F(MediaTest, LiveChannelStreamShowsVideoFrames) {
    auto channels = getJson("/rest/channel/all")["data"]["content"];
    // The player's address: the channel's, with the client kind appended to its query.
    std::string address = channels[0]["addr"].get<std::string>() + "&cli=iphone";
    EXPECT_GE(videoFrames(address), 3) << address;
}

TEST_F(MediaTest, OnDemandStreamOfAPlayDocumentShowsVideoFrames) {
    auto videos = firstPage();
    auto document = getJson(pathOf(videos[0]["mpurl"]));
    // A play document has one of two forms, with the stream either in playlist[0].urls[0] or in
    // data[0].url. The first video may use either.
    std::string stream = document.contains("playlist") ? document["playlist"][0]["urls"][0] : document["data"][0]["url"];
    EXPECT_GE(videoFrames(stream), 3) << stream;
    // The end tag marks a finished playlist; a live one must lack it, or a player would stop at
    // the last listed segment.
    auto playlist = get(pathOf(stream));
    EXPECT_NE(playlist->body.find("#EXT-X-ENDLIST"), std::string::npos);
}

TEST_F(MediaTest, RadioStreamIsAudioOnly) {
    std::string address;
    auto channels = getJson("/rest/channel/all")["data"]["content"];
    // The type field may be absent, hence the default. If no channel is a radio, the address stays
    // empty and the assertion below ends the test before the probe.
    for (auto& c : channels)
        if (c.value("type", "") == "radio") address = c["addr"].get<std::string>() + "&cli=iphone";
    ASSERT_FALSE(address.empty());
    std::string streams = probe({"-show_entries", "stream=codec_type", "-of", "csv=p=0", address});
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
    EXPECT_EQ(streams.find("video"), std::string::npos) << streams;
}

TEST_F(MediaTest, LivePlaylistSlidesOverNumberedSegments) {
    auto playlist = get("/live/2/index.m3u8?rate=300&cli=iphone");
    ASSERT_TRUE(playlist);
    EXPECT_EQ(playlist->get_header_value("Content-Type"), "application/vnd.apple.mpegurl");
    EXPECT_EQ(playlist->body.find("#EXT-X-ENDLIST"), std::string::npos);
    // Cuts out the last segment name: from after the preceding line break up to and including
    // ".ts". For "\nseg7.ts" begin is 1 and last is 5, so the length is 5 - 1 + 3 = 7. The name is
    // relative to the playlist's folder.
    size_t last = playlist->body.rfind(".ts");
    size_t begin = playlist->body.rfind('\n', last) + 1;
    std::string segment = playlist->body.substr(begin, last - begin + 3);
    auto ts = get("/live/2/" + segment);
    ASSERT_TRUE(ts);
    EXPECT_EQ(ts->status, 200);
    EXPECT_EQ(ts->get_header_value("Content-Type"), "video/mp2t");
    EXPECT_EQ(ts->body[0], 0x47);   // MPEG-TS sync byte
    EXPECT_EQ(get("/live/9/index.m3u8")->status, 404);   // the library entry has no stream
}

// The first and last video timestamps of one live segment, in ticks of the 90 kHz clock (around
// a wrap the reader may tell them as negative or past the 33 bits).
std::optional<std::pair<long long, long long>> videoClock(const std::string& segmentAddress) {
    std::string out = probe({"-select_streams", "v:0", "-show_entries", "packet=dts", "-of", "csv=p=0", segmentAddress});
    std::vector<long long> dts;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (end > at) dts.push_back(std::stoll(out.substr(at, end - at)));
        at = end + 1;
    }
    if (dts.empty()) return std::nullopt;
    return std::pair{dts.front(), dts.back()};
}

TEST_F(MediaTest, LiveStreamClockRunsOnAcrossTheLoop) {
    // Each segment starts one frame (25 per second) after the one before, also where the
    // recording starts over (segment 4 plays file 0 again) and where the 33-bit clock wraps.
    constexpr long long frame = 3600, wrap = 1LL << 33;
    // After 11930 loops of 8 s the clock is 3.7 s short of its wrap, which comes in the loop's
    // second segment.
    for (long long first : {2LL, 3LL, 899300415LL, 11930LL * 4 + 1}) {
        SCOPED_TRACE(first);
        std::string base = service.restBase() + "/live/2/";
        auto before = videoClock(base + std::to_string(first) + ".ts");
        auto after = videoClock(base + std::to_string(first + 1) + ".ts");
        ASSERT_TRUE(before && after);
        auto clock = [&](long long ticks) { return (ticks % wrap + wrap) % wrap; };
        EXPECT_EQ(clock(after->first), clock(before->second + frame));
    }
}

TEST_F(MediaTest, PlayDocumentsComeInBothForms) {
    // Collects the forms met on the page; the comparison after the loop needs at least one video
    // of each.
    std::set<std::string> forms;
    for (auto& v : firstPage()) {
        auto res = get(pathOf(v["mpurl"]));
        ASSERT_TRUE(res);
        auto doc = *sys::parseJson(res->body);
        if (doc.contains("playlist")) {
            forms.insert("playlist");
            EXPECT_FALSE(doc["playlist"][0]["urls"].empty());
        } else {
            forms.insert("list");
            EXPECT_EQ(doc["return"], "succ");
            EXPECT_TRUE(doc["data"][0]["url"].is_string());
            EXPECT_TRUE(doc["data"][0].contains("size"));
        }
    }
    EXPECT_EQ(forms, (std::set<std::string>{"list", "playlist"}));
    EXPECT_EQ(get("/play/1.json")->status, 404);
}

TEST_F(MediaTest, PostersAreJpegsAndTwoShareAFileName) {
    // Groups the full addresses by the part after the last slash, to find posters that differ only
    // in their folder.
    std::map<std::string, std::vector<std::string>> byLastComponent;
    for (auto& v : firstPage()) {
        std::string pic = v["pic"];
        byLastComponent[pic.substr(pic.rfind('/') + 1)].push_back(pic);
    }
    std::vector<std::string> pair;
    // Only a group of exactly two counts; three posters sharing a name would leave the pair empty.
    for (auto& [name, addresses] : byLastComponent)
        if (addresses.size() == 2) pair = addresses;
    ASSERT_EQ(pair.size(), 2u) << "no two poster addresses end in the same file name";
    auto a = get(pathOf(pair[0])), b = get(pathOf(pair[1]));
    ASSERT_TRUE(a && b);
    for (auto* res : {&a, &b}) {
        EXPECT_EQ((*res)->status, 200);
        EXPECT_EQ((*res)->get_header_value("Content-Type"), "image/jpeg");
        ASSERT_GE((*res)->body.size(), 3u);
        // A JPEG starts with FF D8. Where char is signed, a plain comparison would see -1 instead
        // of 255, hence the cast.
        EXPECT_EQ(static_cast<unsigned char>((*res)->body[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>((*res)->body[1]), 0xD8);
    }
    // With different pictures, a cache keyed by the file name alone would show the wrong one.
    EXPECT_NE(a->body, b->body) << "the colliding posters should be different pictures";
    // A path that climbs out of the poster folder must not reach the data files.
    EXPECT_EQ(get("/poster/../data/videos.json")->status, 404);
}

}  // namespace
