#include "ui/MoviePlayerEngine.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ui {

namespace {

constexpr uint64_t kStallReply = 1;

// Stride and buffer aligned to 64 bytes keep libmpv on its fast conversion path.
size_t alignedStride(int width) { return (static_cast<size_t>(width) * 4 + 63) & ~size_t{63}; }

}  // namespace

std::unique_ptr<MoviePlayerEngine> MoviePlayerEngine::create(bool audio, std::string* error) {
    auto fail = [&](const std::string& text) -> std::unique_ptr<MoviePlayerEngine> {
        if (error) *error = text;
        return nullptr;
    };
    std::unique_ptr<MoviePlayerEngine> engine(new MoviePlayerEngine());
    engine->mpv_ = mpv_create();
    if (!engine->mpv_) return fail("libmpv could not be created");

    // Addresses come from servers, so nothing an address or a stream carries may reach anything
    // but the demuxers: no helper programs that resolve web pages (ytdl), no user scripts or
    // config files that could change behaviour behind the player's back, no key bindings or
    // on-screen controller of libmpv's own (the player draws its own controls). The video goes
    // to our renderer only.
    const std::pair<const char*, const char*> options[] = {
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-terminal", "no"},
        {"terminal", "no"},
        {"load-stats-overlay", "no"},
        {"load-console", "no"},
        {"vo", "libmpv"},
        {"hwdec", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
        {"ao", audio ? "" : "null"},
    };
    for (const auto& [name, value] : options) {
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

    mpv_observe_property(engine->mpv_, kStallReply, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_set_wakeup_callback(engine->mpv_, &MoviePlayerEngine::wakeupThunk, engine.get());
    mpv_render_context_set_update_callback(engine->render_, &MoviePlayerEngine::frameThunk, engine.get());
    return engine;
}

MoviePlayerEngine::~MoviePlayerEngine() {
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

std::optional<int64_t> MoviePlayerEngine::open(const std::string& address) {
    // An argument vector, never a command string: quotes, spaces or semicolons in the address
    // cannot end the argument or start another command.
    const char* args[] = {"loadfile", address.c_str(), "replace", nullptr};
    mpv_node result;
    if (mpv_command_ret(mpv_, args, &result) < 0) return std::nullopt;
    std::optional<int64_t> entry;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                result.u.list->values[i].format == MPV_FORMAT_INT64)
                entry = result.u.list->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
    if (!entry) {
        int64_t id = 0;
        if (mpv_get_property(mpv_, "playlist/0/id", MPV_FORMAT_INT64, &id) >= 0) entry = id;
    }
    return entry ? entry : std::optional<int64_t>(-1);
}

void MoviePlayerEngine::stop() {
    const char* args[] = {"stop", nullptr};
    mpv_command(mpv_, args);
}

void MoviePlayerEngine::setPaused(bool paused) {
    int flag = paused ? 1 : 0;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &flag);
}

void MoviePlayerEngine::seek(double seconds) {
    std::string target = std::to_string(seconds);
    const char* args[] = {"seek", target.c_str(), "absolute", nullptr};
    mpv_command(mpv_, args);
}

std::optional<MoviePlayerEngine::Event> MoviePlayerEngine::nextEvent(double timeout) {
    mpv_event* e = mpv_wait_event(mpv_, timeout);
    if (!e || e->event_id == MPV_EVENT_NONE) return std::nullopt;
    Event event;
    switch (e->event_id) {
    case MPV_EVENT_START_FILE:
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
        if (e->reply_userdata == kStallReply && prop && prop->format == MPV_FORMAT_FLAG && prop->data)
            event.kind = *static_cast<int*>(prop->data) ? EventKind::CacheStall : EventKind::CacheResume;
        break;
    }
    default:
        break;
    }
    return event;
}

gfx::Image MoviePlayerEngine::renderFrameIfDue() {
    if (!(mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) return {};
    int64_t width = 0, height = 0;
    mpv_get_property(mpv_, "dwidth", MPV_FORMAT_INT64, &width);
    mpv_get_property(mpv_, "dheight", MPV_FORMAT_INT64, &height);
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};

    int size[2] = {static_cast<int>(width), static_cast<int>(height)};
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
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, buffer_.get()},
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
    char* value = mpv_get_property_string(mpv_, name);
    if (!value) return {};
    std::string text = value;
    mpv_free(value);
    return text;
}

double MoviePlayerEngine::numberProperty(const char* name) const {
    double value = 0;
    if (mpv_get_property(mpv_, name, MPV_FORMAT_DOUBLE, &value) < 0) return 0;
    return value;
}

}  // namespace ui
