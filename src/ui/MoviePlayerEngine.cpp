#include "ui/MoviePlayerEngine.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

namespace ui {

namespace {

// Ids of the observed properties; libmpv echoes them in each change.
enum Observed : uint64_t {
    kPausedForCache = 1,
    kTimePosition,
    kDuration,
    kWidth,
    kHeight,
    kPaused,
    kFps,
    kDecoderDrops,
    kOutputDrops,
};

struct ObservedProperty {
    Observed id;
    const char* name;
    mpv_format format;
    bool perItem;   // forgotten when the next item starts
};

const ObservedProperty kObserved[] = {
    {kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG, false},
    {kTimePosition, "time-pos", MPV_FORMAT_DOUBLE, true},
    {kDuration, "duration", MPV_FORMAT_DOUBLE, true},
    {kWidth, "dwidth", MPV_FORMAT_INT64, false},
    {kHeight, "dheight", MPV_FORMAT_INT64, false},
    {kPaused, "pause", MPV_FORMAT_FLAG, false},
    {kFps, "container-fps", MPV_FORMAT_DOUBLE, true},
    {kDecoderDrops, "decoder-frame-drop-count", MPV_FORMAT_INT64, true},
    {kOutputDrops, "frame-drop-count", MPV_FORMAT_INT64, true},
};

constexpr int kMaxSide = 8192;
// The first frame of an item, drawn before its size is known: the portrait player's size in points.
constexpr int kStandInSize[2] = {320, 180};

// Stride and buffer aligned to 64 bytes keep libmpv on its fast conversion path.
size_t alignedStride(int width) { return (static_cast<size_t>(width) * 4 + 63) & ~size_t{63}; }

}  // namespace

std::vector<std::pair<const char*, const char*>> MoviePlayerEngine::options(bool audio) {
    // Addresses come from servers, so nothing an address or a stream carries may reach anything
    // but the demuxers: no helper programs that resolve web pages (ytdl), no user scripts or
    // config files that could change behaviour behind the player's back, no key bindings or
    // on-screen controller of libmpv's own (the player draws its own controls). The video goes
    // to our renderer only.
    return {
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-terminal", "no"},
        {"terminal", "no"},
        {"load-stats-overlay", "no"},
        // The console has gone by two names; each libmpv ignores the one it does not know.
        {"load-osd-console", "no"},
        {"load-console", "no"},
        {"load-auto-profiles", "no"},
        {"vo", "libmpv"},
        {"hwdec", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
        // Frames are handed over when they are due, not ahead: the renderer draws each at once
        // instead of holding the main loop until its moment.
        {"video-timing-offset", "0"},
        {"ao", audio ? "" : "null"},
        // Without sound there is nothing to hold the picture to; synced to the silent output, a
        // stream whose clock jumps (a live encoder restarted, a splice) stalls and then crawls.
        {"video-sync", audio ? "" : "desync"},
    };
}

std::unique_ptr<MoviePlayerEngine> MoviePlayerEngine::create(bool audio, std::string* error) {
    auto fail = [&](const std::string& text) -> std::unique_ptr<MoviePlayerEngine> {
        if (error) *error = text;
        return nullptr;
    };
    std::unique_ptr<MoviePlayerEngine> engine(new MoviePlayerEngine());
    engine->mpv_ = mpv_create();
    if (!engine->mpv_) return fail("libmpv could not be created");

    for (const auto& [name, value] : options(audio)) {
        if (!*value) continue;
        // Options this libmpv build does not know (an osc-less build) are not a reason to fail.
        mpv_set_option_string(engine->mpv_, name, value);
    }
    if (mpv_initialize(engine->mpv_) < 0) return fail("libmpv could not be initialised");

    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&engine->render_, engine->mpv_, params) < 0)
        return fail("the software renderer of libmpv is not available");

    for (const auto& property : kObserved)
        mpv_observe_property(engine->mpv_, property.id, property.name, property.format);
    mpv_set_wakeup_callback(engine->mpv_, &MoviePlayerEngine::wakeupThunk, engine.get());
    mpv_render_context_set_update_callback(engine->render_, &MoviePlayerEngine::frameThunk, engine.get());
    return engine;
}

namespace {

// The decoder threads: one makes the next player's engine ahead, one tears the old ones down,
// so that neither waits on the main loop nor on each other. Joined at exit, after the engines
// they still hold are freed.
class DecoderShelf {
public:
    static DecoderShelf& shared() {
        static DecoderShelf shelf;
        return shelf;
    }
    // False once the shelf is gone at exit: engines retired then are freed where they are.
    static bool open() { return open_.load(); }

    std::unique_ptr<MoviePlayerEngine> take(bool audio) {
        std::unique_lock lock(mutex_);
        // One being made is nearer done than one made from the start here.
        changed_.wait(lock, [&] { return !making_ || *making_ != audio; });
        std::unique_ptr<MoviePlayerEngine> engine;
        if (spare_ && spareAudio_ == audio) engine = std::move(spare_);
        else if (spare_) retired_.push_back(std::move(spare_));
        wanted_ = audio;
        changed_.notify_all();
        return engine;
    }

    void retire(std::unique_ptr<MoviePlayerEngine> engine) {
        std::lock_guard lock(mutex_);
        retired_.push_back(std::move(engine));
        changed_.notify_all();
    }

private:
    DecoderShelf() : keeper_(mpv_create()), maker_([this] { make(); }), reaper_([this] { reap(); }) {
        // libmpv routes the decoders' log through the first handle set up and, once that one is
        // freed, back to the library's default, which prints to the terminal for every handle
        // still alive. Engines overlap here (a spare, one winding down), so a handle that never
        // plays holds the log until exit.
        if (!keeper_) return;
        for (const auto& [name, value] : MoviePlayerEngine::options(false))
            if (*value) mpv_set_option_string(keeper_, name, value);
        mpv_initialize(keeper_);
    }
    ~DecoderShelf() {
        open_ = false;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
        }
        maker_.join();
        {
            std::lock_guard lock(mutex_);
            makerGone_ = true;
            changed_.notify_all();
        }
        reaper_.join();
        if (keeper_) mpv_terminate_destroy(keeper_);
    }

    void make() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || wanted_; });
            if (stopping_) break;
            bool audio = *wanted_;
            wanted_.reset();
            if (spare_ && spareAudio_ == audio) continue;
            making_ = audio;
            lock.unlock();
            auto made = MoviePlayerEngine::create(audio);
            lock.lock();
            making_.reset();
            if (spare_) retired_.push_back(std::move(spare_));
            spare_ = std::move(made);
            spareAudio_ = audio;
            changed_.notify_all();
        }
        if (spare_) retired_.push_back(std::move(spare_));
        changed_.notify_all();
    }

    void reap() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return makerGone_ || !retired_.empty(); });
            if (retired_.empty()) break;   // the maker is gone, its spare handed over
            auto engine = std::move(retired_.front());
            retired_.pop_front();
            lock.unlock();
            engine.reset();
            lock.lock();
        }
    }

    static inline std::atomic<bool> open_{true};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<MoviePlayerEngine> spare_;
    bool spareAudio_ = false;
    std::optional<bool> wanted_;   // a spare with this sound setting is to be made
    std::optional<bool> making_;   // one with this setting is being made now
    std::deque<std::unique_ptr<MoviePlayerEngine>> retired_;
    bool stopping_ = false;
    bool makerGone_ = false;
    mpv_handle* keeper_;
    // Last: started once everything they read is made.
    std::thread maker_;
    std::thread reaper_;
};

}  // namespace

std::unique_ptr<MoviePlayerEngine> MoviePlayerEngine::take(bool audio, std::string* error) {
    if (!DecoderShelf::open()) return create(audio, error);
    if (auto spare = DecoderShelf::shared().take(audio)) return spare;
    return create(audio, error);
}

void MoviePlayerEngine::retire(std::unique_ptr<MoviePlayerEngine> engine) {
    if (!engine) return;
    engine->setWakeupHandler({});
    engine->setFrameHandler({});
    if (DecoderShelf::open()) DecoderShelf::shared().retire(std::move(engine));
}

void MoviePlayerEngine::windDown() {
    // Freeing libmpv while its output holds a frame waits out the output's 200 ms time-outs, the
    // old stream decoding on meanwhile. Stopped, with what it still hands over rendered here, it
    // lets go at once. One that never opened anything holds nothing; one that was idle already
    // says nothing, so the wait is capped.
    if (lastRequest_ == 0) return;
    const char* args[] = {"stop", nullptr};
    mpv_command_async(mpv_, 0, args);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (std::chrono::steady_clock::now() < until) {
        mpv_event* e = mpv_wait_event(mpv_, 0.005);
        if (e && e->event_id == MPV_EVENT_IDLE) return;
        renderFrameIfDue();
    }
}

MoviePlayerEngine::~MoviePlayerEngine() {
    {
        std::lock_guard lock(handlerMutex_);
        wakeup_ = nullptr;
        frame_ = nullptr;
    }
    if (mpv_ && render_) windDown();
    // Callbacks are detached first, so no libmpv thread calls into a dying object.
    if (render_) {
        mpv_render_context_set_update_callback(render_, nullptr, nullptr);
        mpv_render_context_free(render_);
    }
    if (mpv_) {
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
    }
}

void MoviePlayerEngine::setWakeupHandler(std::function<void()> handler) {
    std::lock_guard lock(handlerMutex_);
    wakeup_ = std::move(handler);
    // libmpv wakes a client once until it next reads its queue; events queued before a handler
    // was here would otherwise never be read.
    if (wakeup_) wakeup_();
}

void MoviePlayerEngine::setFrameHandler(std::function<void()> handler) {
    std::lock_guard lock(handlerMutex_);
    frame_ = std::move(handler);
}

void MoviePlayerEngine::wakeupThunk(void* self) {
    auto* engine = static_cast<MoviePlayerEngine*>(self);
    std::lock_guard lock(engine->handlerMutex_);
    if (engine->wakeup_) engine->wakeup_();
}

void MoviePlayerEngine::frameThunk(void* self) {
    auto* engine = static_cast<MoviePlayerEngine*>(self);
    std::lock_guard lock(engine->handlerMutex_);
    if (engine->frame_) engine->frame_();
}

std::optional<uint64_t> MoviePlayerEngine::open(const std::string& address) {
    // An argument vector, never a command string: quotes, spaces or semicolons in the address
    // cannot end the argument or start another command.
    const char* args[] = {"loadfile", address.c_str(), "replace", nullptr};
    uint64_t request = ++lastRequest_;
    if (mpv_command_async(mpv_, request, args) < 0) return std::nullopt;
    return request;
}

void MoviePlayerEngine::stop() {
    const char* args[] = {"stop", nullptr};
    mpv_command_async(mpv_, 0, args);
}

void MoviePlayerEngine::setPaused(bool paused) {
    int flag = paused ? 1 : 0;
    mpv_set_property_async(mpv_, 0, "pause", MPV_FORMAT_FLAG, &flag);
}

void MoviePlayerEngine::seek(double seconds) {
    std::string target = std::to_string(seconds);
    const char* args[] = {"seek", target.c_str(), "absolute", nullptr};
    mpv_command_async(mpv_, 0, args);
}

void MoviePlayerEngine::observedChange(uint64_t id, const void* data, int format, Event& event) {
    // A property that became unavailable (no item, no video) arrives without data: it reads as 0.
    auto number = [&] { return format == MPV_FORMAT_DOUBLE && data ? *static_cast<const double*>(data) : 0.0; };
    auto integer = [&] { return format == MPV_FORMAT_INT64 && data ? *static_cast<const int64_t*>(data) : int64_t{0}; };
    auto flag = [&] { return format == MPV_FORMAT_FLAG && data && *static_cast<const int*>(data) != 0; };
    auto side = [&] {
        int64_t value = integer();
        return value > 0 && value <= kMaxSide ? static_cast<int>(value) : 0;
    };
    switch (id) {
    case kPausedForCache:
        status_.pausedForCache = flag();
        // Only a real value is a stall or a resume; the property vanishing with its item is neither.
        if (format == MPV_FORMAT_FLAG && data)
            event.kind = status_.pausedForCache ? EventKind::CacheStall : EventKind::CacheResume;
        break;
    case kTimePosition:
        status_.timePosition = number();
        break;
    case kDuration:
        status_.duration = number();
        break;
    case kWidth:
        status_.width = side();
        break;
    case kHeight:
        status_.height = side();
        break;
    case kPaused:
        status_.paused = flag();
        break;
    case kFps:
        status_.fps = number();
        break;
    case kDecoderDrops:
    case kOutputDrops: {
        static_assert(kOutputDrops == kDecoderDrops + 1);
        drops_[id - kDecoderDrops] = integer();
        status_.droppedFrames = drops_[0] + drops_[1];
        break;
    }
    default:
        break;
    }
}

void MoviePlayerEngine::forgetItem() {
    // libmpv reports a change only against the value it last told, which may be the old item's;
    // observing again makes it tell the new item's values afresh. Neither call waits for the core.
    for (const auto& property : kObserved) {
        if (!property.perItem) continue;
        mpv_unobserve_property(mpv_, property.id);
        mpv_observe_property(mpv_, property.id, property.name, property.format);
    }
    status_.timePosition = status_.duration = status_.fps = 0;
    status_.droppedFrames = drops_[0] = drops_[1] = 0;
}

std::optional<MoviePlayerEngine::Event> MoviePlayerEngine::nextEvent() {
    // A zero time-out never waits for the core.
    mpv_event* e = mpv_wait_event(mpv_, 0);
    if (!e || e->event_id == MPV_EVENT_NONE) return std::nullopt;
    Event event;
    switch (e->event_id) {
    case MPV_EVENT_COMMAND_REPLY: {
        if (e->reply_userdata == 0) break;
        event.kind = EventKind::Opened;
        event.request = e->reply_userdata;
        event.failed = e->error < 0;
        auto* reply = static_cast<mpv_event_command*>(e->data);
        if (!event.failed && reply && reply->result.format == MPV_FORMAT_NODE_MAP) {
            const mpv_node_list* map = reply->result.u.list;
            for (int i = 0; i < map->num; ++i) {
                if (std::strcmp(map->keys[i], "playlist_entry_id") == 0 && map->values[i].format == MPV_FORMAT_INT64)
                    event.entry = map->values[i].u.int64;
            }
        }
        break;
    }
    case MPV_EVENT_START_FILE:
        forgetItem();
        event.kind = EventKind::StartFile;
        if (e->data) event.entry = static_cast<mpv_event_start_file*>(e->data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        event.kind = EventKind::FileLoaded;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        event.kind = EventKind::PlaybackRestart;
        break;
    case MPV_EVENT_END_FILE: {
        event.kind = EventKind::EndFile;
        auto* end = static_cast<mpv_event_end_file*>(e->data);
        if (end) {
            event.entry = end->playlist_entry_id;
            if (end->reason == MPV_END_FILE_REASON_EOF) {
                event.reason = EndReason::Ended;
            } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
                event.reason = EndReason::Error;
                event.error = mpv_error_string(end->error);
            } else {
                event.reason = EndReason::Stopped;
            }
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        auto* prop = static_cast<mpv_event_property*>(e->data);
        if (prop) observedChange(e->reply_userdata, prop->data, prop->format, event);
        break;
    }
    default:
        break;
    }
    return event;
}

gfx::Image MoviePlayerEngine::renderFrameIfDue() {
    if (!(mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) return {};
    // The first frame of an item is flagged before its size is reported, and the size comes only
    // once that frame is rendered: it is drawn at a stand-in size, letterboxed by libmpv.
    bool known = status_.width > 0 && status_.height > 0;
    int size[2] = {known ? status_.width : kStandInSize[0], known ? status_.height : kStandInSize[1]};
    size_t stride = alignedStride(size[0]);
    size_t bytes = stride * static_cast<size_t>(size[1]);
    if (bytes != bufferSize_) {
        buffer_ = {static_cast<uint8_t*>(std::aligned_alloc(64, bytes)), &std::free};
        bufferSize_ = buffer_ ? bytes : 0;
        if (!buffer_) return {};
    }
    // "bgr0" is the byte order of native ARGB32 on little-endian machines; the padding byte is
    // left undefined by libmpv and set to opaque below.
    char format[] = "bgr0";
    // The frame is drawn now, not held back until its display time: the caller is the main loop.
    int blockForTarget = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, buffer_.get()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTarget},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(render_, params) < 0) return {};
    for (int y = 0; y < size[1]; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(buffer_.get() + stride * static_cast<size_t>(y));
        for (int x = 0; x < size[0]; ++x) row[x] |= 0xff000000u;
    }
    return gfx::Image::fromPixels(size[0], size[1], reinterpret_cast<const uint32_t*>(buffer_.get()), 1,
                                  static_cast<int>(stride));
}

std::string MoviePlayerEngine::stringProperty(const char* name) const {
    char* value = waitForCore([&] { return mpv_get_property_string(mpv_, name); });
    if (!value) return {};
    std::string text = value;
    mpv_free(value);
    return text;
}

}  // namespace ui
