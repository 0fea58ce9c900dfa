#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "gfx/Image.h"
#include "sys/HttpDelegate.h"

namespace sys {
class HttpQueue;
}

namespace ui {

// Fetches pictures by web address for receivers that may go away: from a bounded memory cache,
// a disk cache under the caches root (one file per address, named by the SHA-256 of its whole
// text) or the network (its own HTTP queue, four at once). Disk reads and decoding run on a small
// pool; completions run on the main thread, only for a receiver that still exists and whose
// fetches were not cancelled meanwhile. A failed fetch delivers nothing. Fetching and cancelling
// happen on the main thread. Subclasses (test stand-ins) may replace the two operations.
class ImageLoader : public sys::HttpDelegate, public std::enable_shared_from_this<ImageLoader> {
public:
    using Completion = std::function<void(const gfx::Image&)>;
    static constexpr int kQueueWidth = 4;
    static constexpr int kPoolThreads = 2;
    static constexpr size_t kMemoryBytes = 48u << 20;

    static const std::shared_ptr<ImageLoader>& shared();
    ImageLoader() = default;
    ~ImageLoader() override;

    virtual void fetch(const std::string& url, std::weak_ptr<const void> receiver, Completion completion);
    // Every pending fetch of that receiver delivers nothing, even one already on its way.
    virtual void cancelAll(const void* receiver);

    // The file an address is kept in on disk.
    static std::string diskCachePath(const std::string& url);
    // Forgets what memory holds (the disk cache stays).
    void clearMemory();

    void requestFinished(const sys::HttpResult& result) override;
    void requestFailed(const sys::HttpResult& result) override;

private:
    struct Ticket {
        std::weak_ptr<const void> receiver;
        const void* key = nullptr;
        Completion completion;
    };
    void load(const std::string& url);
    void loaded(const std::string& url, const gfx::Image& image);   // main thread; null: failed
    void deliver(unsigned long long id, const gfx::Image& image);
    void remember(const std::string& url, const gfx::Image& image);
    void runOnPool(std::function<void()> task);
    static void postToMain(std::weak_ptr<ImageLoader> weak, std::function<void(ImageLoader&)> task);

    // Main thread only.
    unsigned long long nextTicket_ = 1;
    std::map<unsigned long long, Ticket> tickets_;
    std::map<const void*, std::set<unsigned long long>> byReceiver_;
    std::unordered_map<std::string, std::vector<unsigned long long>> waiting_;
    std::list<std::pair<std::string, gfx::Image>> memory_;   // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, gfx::Image>>::iterator> memoryIndex_;
    size_t memoryBytes_ = 0;

    // The pool, made on first use.
    std::mutex poolMutex_;
    std::condition_variable poolWake_;
    std::deque<std::function<void()>> poolTasks_;
    std::vector<std::thread> pool_;
    bool stopping_ = false;
    std::shared_ptr<sys::HttpQueue> queue_;
};

}  // namespace ui
