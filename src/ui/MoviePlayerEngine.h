#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "gfx/Image.h"

struct mpv_handle;
struct mpv_render_context;

namespace ui {

// The one place that speaks to libmpv. It decodes on libmpv's own threads; the two callbacks run
// there too and must only hand work to a run loop. Everything else is called on one thread (the
// main thread for the player).
class MoviePlayerEngine {
public:
    enum class EventKind { StartFile, FileLoaded, PlaybackRestart, EndFile, CacheStall, CacheResume, Other };
    enum class EndReason { Ended, Error, Stopped };
    struct Event {
        EventKind kind = EventKind::Other;
        int64_t entry = -1;               // the item the event is about (StartFile, EndFile)
        EndReason reason = EndReason::Ended;
        std::string error;                // EndFile with an error
    };

    // audio false: decode without a sound device (tests, headless). Null with an error text when
    // libmpv cannot be set up.
    static std::unique_ptr<MoviePlayerEngine> create(bool audio, std::string* error = nullptr);
    ~MoviePlayerEngine();
    MoviePlayerEngine(const MoviePlayerEngine&) = delete;
    MoviePlayerEngine& operator=(const MoviePlayerEngine&) = delete;

    // Called on a libmpv thread when events are waiting / a new video frame can be rendered. The
    // wakeup handler is also called once when it is set.
    void setWakeupHandler(std::function<void()> handler);
    void setFrameHandler(std::function<void()> handler);

    // Opens an address, replacing what plays. The address travels as one argument; returns the id
    // of the new item, or nothing when libmpv refused the command.
    std::optional<int64_t> open(const std::string& address);
    void stop();
    void setPaused(bool paused);
    void seek(double seconds);

    // The next waiting event, without blocking (timeout 0), or after waiting up to timeout seconds.
    std::optional<Event> nextEvent(double timeout = 0);

    // Renders the newest frame at the video's own size when one is due; a null image otherwise.
    gfx::Image renderFrameIfDue();

    std::string stringProperty(const char* name) const;
    double numberProperty(const char* name) const;   // 0 when unknown

private:
    MoviePlayerEngine() = default;
    static void wakeupThunk(void* self);
    static void frameThunk(void* self);

    mutable std::mutex handlerMutex_;
    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    std::function<void()> wakeup_;
    std::function<void()> frame_;
    std::unique_ptr<uint8_t, void (*)(void*)> buffer_{nullptr, nullptr};
    size_t bufferSize_ = 0;
};

}  // namespace ui
