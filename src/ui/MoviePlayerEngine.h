#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/Image.h"

struct mpv_handle;
struct mpv_render_context;

namespace ui {

// No call here waits for libmpv's core: while a frame waits to be rendered the core waits for it,
// so such a call stalls ~200 ms and the frame with it. State is observed; commands are queued.
//
// The one place that speaks to libmpv. It decodes on libmpv's own threads; the two callbacks run
// there too and must only hand work to a run loop. Everything else is called on one thread at a
// time: the main thread while a player holds the engine, the decoder threads before and after.
class MoviePlayerEngine {
public:
    enum class EventKind {
        Opened,           // libmpv answered open(): `request` says which, `entry` the new item
        StartFile,
        FileLoaded,
        PlaybackRestart,
        EndFile,
        CacheStall,
        CacheResume,
        Other,
    };
    enum class EndReason { Ended, Error, Stopped };
    struct Event {
        EventKind kind = EventKind::Other;
        int64_t entry = -1;               // the item the event is about (Opened, StartFile, EndFile)
        uint64_t request = 0;             // Opened: the number open() returned
        bool failed = false;              // Opened: libmpv refused the address
        EndReason reason = EndReason::Ended;
        std::string error;                // EndFile with an error
    };
    // What the observed properties said last; zero while libmpv has not told. Values that belong
    // to one item (times, rate, drops) start from zero when the next item starts.
    struct Status {
        double timePosition = 0;
        double duration = 0;
        int width = 0;                    // the frame size as displayed
        int height = 0;
        double fps = 0;                   // the stream's own frame rate
        int64_t droppedFrames = 0;        // frames the decoder or output dropped for this item
        bool paused = false;
        bool pausedForCache = false;
    };

    // The options every libmpv handle of this program starts with, in order. Values that are
    // empty are left at libmpv's default.
    static std::vector<std::pair<const char*, const char*>> options(bool audio);

    // audio false: decode without a sound device (tests, headless). Null with an error text when
    // libmpv cannot be set up.
    static std::unique_ptr<MoviePlayerEngine> create(bool audio, std::string* error = nullptr);
    // For a new player: the spare made on the decoder thread while the last one was taken, else
    // one made now; either way the next spare is made there. Setting libmpv up takes ~15 ms, too
    // long between a play tap and its stream's first request.
    static std::unique_ptr<MoviePlayerEngine> take(bool audio, std::string* error = nullptr);
    // Tears an engine down on the decoder thread, its callbacks detached here first. Freeing
    // libmpv while it plays waits ~400 ms for a frame nobody renders any more; a player that goes
    // (a channel switch) must not hold the main loop that long.
    static void retire(std::unique_ptr<MoviePlayerEngine> engine);
    ~MoviePlayerEngine();
    MoviePlayerEngine(const MoviePlayerEngine&) = delete;
    MoviePlayerEngine& operator=(const MoviePlayerEngine&) = delete;

    // Called on a libmpv thread when events are waiting / a new video frame can be rendered. The
    // wakeup handler is also called once when it is set.
    void setWakeupHandler(std::function<void()> handler);
    void setFrameHandler(std::function<void()> handler);

    // Queues the opening of an address, replacing what plays. The address travels as one
    // argument. Returns the number that the Opened event carries, or nothing when the command
    // could not be queued.
    std::optional<uint64_t> open(const std::string& address);
    void stop();
    void setPaused(bool paused);
    void seek(double seconds);

    // The next waiting event, without blocking; observed properties update status() on the way.
    std::optional<Event> nextEvent();
    const Status& status() const { return status_; }

    // Renders the newest frame at the video's own size when one is due; a null image otherwise.
    gfx::Image renderFrameIfDue();

    // A property read that waits for the core: for checks, never while a frame may be pending.
    std::string stringProperty(const char* name) const;

    // Calls that waited for libmpv's core since the engine was made.
    uint64_t coreWaits() const { return coreWaits_; }

private:
    MoviePlayerEngine() = default;
    static void wakeupThunk(void* self);
    static void frameThunk(void* self);
    // Every call into libmpv that waits for its core goes through here.
    template <class Call>
    auto waitForCore(Call&& call) const {
        ++coreWaits_;
        return call();
    }
    // Just before the engine is freed: stops what plays, so that freeing it does not wait.
    void windDown();
    void observedChange(uint64_t id, const void* data, int format, Event& event);
    void forgetItem();

    mutable std::mutex handlerMutex_;
    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    std::function<void()> wakeup_;
    std::function<void()> frame_;
    Status status_;
    int64_t drops_[2] = {0, 0};       // by the decoder, by the output
    uint64_t lastRequest_ = 0;
    mutable uint64_t coreWaits_ = 0;
    std::unique_ptr<uint8_t, void (*)(void*)> buffer_{nullptr, nullptr};
    size_t bufferSize_ = 0;
};

}  // namespace ui
