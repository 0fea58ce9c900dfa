/*
 * Turns a web address into a decoded picture for a receiver held weakly. fetch files a ticket and
 * answers from memory or joins the address's waiting list, whose first entry starts load; a pool
 * thread tries the disk, then queues a request, and the answer is decoded on the pool. Results
 * return through postToMain to loaded, which remembers the picture and delivers it to the waiting
 * tickets. Tickets, lists and memory cache belong to the main thread and have no lock; poolMutex_
 * guards the task queue.
 */
#include "ui/ImageLoader.h"

#include <span>

#include "gfx/ImageCodec.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/Paths.h"
#include "sys/RunLoop.h"
#include "sys/Sha256.h"

namespace ui {

namespace {
const char* kCacheFolder = "/WebImageCache";

size_t bytesOf(const gfx::Image& image) { return size_t(image.pixelWidth()) * size_t(image.pixelHeight()) * 4; }

gfx::Image decode(const std::string& bytes) {
    auto image = gfx::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return image ? *image : gfx::Image();
}
}  // namespace

const std::shared_ptr<ImageLoader>& ImageLoader::shared() {
    // Never destroyed: its pool may still be finishing a decode while the process exits.
    static auto* loader = new std::shared_ptr<ImageLoader>(std::make_shared<ImageLoader>());
    return *loader;
}

ImageLoader::~ImageLoader() {
    {
        // Set under the lock, so a worker between testing its condition and going to sleep can't
        // miss the wake-up. Workers leave without running what is still queued; a task under way
        // finishes before join returns.
        std::lock_guard lock(poolMutex_);
        stopping_ = true;
    }
    poolWake_.notify_all();
    for (auto& thread : pool_) thread.join();
}

std::string ImageLoader::diskCachePath(const std::string& url) {
    return sys::Paths::shared().caches() + kCacheFolder + "/" + sys::sha256Hex(url);
}

void ImageLoader::fetch(const std::string& url, std::weak_ptr<const void> receiver, Completion completion) {
    unsigned long long id = nextTicket_++;
    const void* key = receiver.lock().get();
    if (!key) return;
    // The bare address still serves as an index key once the receiver has died and the weak
    // pointer can't give it; it is not dereferenced.
    tickets_[id] = Ticket{std::move(receiver), key, std::move(completion)};
    byReceiver_[key].insert(id);
    if (auto hit = memoryIndex_.find(url); hit != memoryIndex_.end()) {
        memory_.splice(memory_.begin(), memory_, hit->second);
        // Delivered from the loop like any other, never inside the caller's own call.
        postToMain(weak_from_this(), [id, image = hit->second->second](ImageLoader& self) { self.deliver(id, image); });
        return;
    }
    auto& waiters = waiting_[url];
    // Three fetches of one address while it loads make one load and three deliveries. A load has
    // to end in loaded(), even on failure, since that removes this entry; otherwise later fetches
    // would join the list and wait for ever.
    waiters.push_back(id);
    if (waiters.size() == 1) load(url);
}

void ImageLoader::cancelAll(const void* receiver) {
    auto it = byReceiver_.find(receiver);
    if (it == byReceiver_.end()) return;
    // The ids stay in waiting_, where deliver finds no ticket for them; the load goes on and its
    // picture is still remembered.
    for (auto id : it->second) tickets_.erase(id);
    byReceiver_.erase(it);
}

void ImageLoader::load(const std::string& url) {
    if (!queue_) queue_ = sys::Http::shared().queue("images", kQueueWidth);
    // Pool tasks hold the loader weakly and never lock it: the last owner may let it go meanwhile.
    std::weak_ptr<ImageLoader> weak = weak_from_this();
    runOnPool([weak, queue = queue_, url] {
        // A cached file that doesn't decode falls through to the network, and a good answer then
        // replaces it.
        if (auto bytes = sys::Files::read(diskCachePath(url))) {
            if (auto image = decode(*bytes)) {
                postToMain(weak, [url, image](ImageLoader& loader) { loader.loaded(url, image); });
                return;
            }
        }
        sys::HttpRequest request;
        request.url = url;
        request.useCookies = false;
        request.delegate = weak;
        request.userInfo = url;
        queue->add(std::move(request));
    });
}

void ImageLoader::requestFinished(const sys::HttpResult& result) {
    const auto* url = std::any_cast<std::string>(&result.userInfo);
    if (!url) return;
    std::weak_ptr<ImageLoader> weak = weak_from_this();
    if (result.response.status != 200) {
        postToMain(weak, [url = *url](ImageLoader& loader) { loader.loaded(url, gfx::Image()); });
        return;
    }
    // Decoded on the pool: the callback thread serves the request road too.
    runOnPool([weak, url = *url, body = result.response.body] {
        auto image = decode(body);
        if (image) {
            sys::Files::makeDirectories(sys::Paths::shared().caches() + kCacheFolder);
            sys::Files::writeAtomically(diskCachePath(url), body, sys::Files::Durability::Cache);
        }
        postToMain(weak, [url, image](ImageLoader& loader) { loader.loaded(url, image); });
    });
}

void ImageLoader::requestFailed(const sys::HttpResult& result) {
    if (const auto* url = std::any_cast<std::string>(&result.userInfo))
        postToMain(weak_from_this(), [url = *url](ImageLoader& loader) { loader.loaded(url, gfx::Image()); });
}

void ImageLoader::loaded(const std::string& url, const gfx::Image& image) {
    // Taken out before any completion runs: one that fetches the same address again starts a new
    // list instead of growing the one being walked.
    auto waiting = waiting_.extract(url);
    if (image) remember(url, image);
    if (waiting.empty()) return;
    for (auto id : waiting.mapped()) deliver(id, image);
}

void ImageLoader::deliver(unsigned long long id, const gfx::Image& image) {
    auto it = tickets_.find(id);
    if (it == tickets_.end()) return;   // cancelled
    // The ticket leaves both tables first, so the completion may itself call fetch or cancelAll.
    Ticket ticket = std::move(it->second);
    tickets_.erase(it);
    if (auto mine = byReceiver_.find(ticket.key); mine != byReceiver_.end()) {
        mine->second.erase(id);
        if (mine->second.empty()) byReceiver_.erase(mine);
    }
    if (!image) return;
    if (auto alive = ticket.receiver.lock()) ticket.completion(image);
}

void ImageLoader::remember(const std::string& url, const gfx::Image& image) {
    if (auto old = memoryIndex_.find(url); old != memoryIndex_.end()) {
        memoryBytes_ -= bytesOf(old->second->second);
        memory_.erase(old->second);
        memoryIndex_.erase(old);
    }
    memory_.emplace_front(url, image);
    memoryIndex_[url] = memory_.begin();
    memoryBytes_ += bytesOf(image);
    // The newest picture stays even when it alone exceeds the budget: 4000 by 4000 pixels take
    // 64,000,000 bytes against 50,331,648, and it remains as the single entry.
    while (memoryBytes_ > kMemoryBytes && memory_.size() > 1) {
        memoryBytes_ -= bytesOf(memory_.back().second);
        memoryIndex_.erase(memory_.back().first);
        memory_.pop_back();
    }
}

void ImageLoader::clearMemory() {
    memory_.clear();
    memoryIndex_.clear();
    memoryBytes_ = 0;
}

void ImageLoader::postToMain(std::weak_ptr<ImageLoader> weak, std::function<void(ImageLoader&)> task) {
    sys::RunLoop::main().post([weak = std::move(weak), task = std::move(task)] {
        // Locked only here, on the main thread, so a pool task never becomes the loader's last
        // owner and its destructor never joins its own thread.
        if (auto self = weak.lock()) task(*self);
    });
}

void ImageLoader::runOnPool(std::function<void()> task) {
    std::lock_guard lock(poolMutex_);
    if (pool_.empty()) {
        // The threads capture a bare this, which stays valid because the destructor joins them.
        for (int i = 0; i < kPoolThreads; ++i)
            pool_.emplace_back([this] {
                for (;;) {
                    std::function<void()> next;
                    {
                        std::unique_lock wait(poolMutex_);
                        poolWake_.wait(wait, [this] { return stopping_ || !poolTasks_.empty(); });
                        if (stopping_) return;
                        next = std::move(poolTasks_.front());
                        poolTasks_.pop_front();
                    }
                    // Run with the mutex released, so the other worker can take a task and more
                    // can be queued meanwhile.
                    next();
                }
            });
    }
    poolTasks_.push_back(std::move(task));
    poolWake_.notify_one();
}

}  // namespace ui
