#include "sys/HttpEngine.h"

#include <curl/curl.h>
#include <sys/epoll.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "sys/HttpCookieStore.h"
#include "sys/HttpDelegate.h"
#include "sys/HttpHeaders.h"
#include "sys/HttpQueue.h"
#include "sys/HttpTransfer.h"

namespace sys {

namespace {
thread_local bool onCallbackThread = false;
constexpr int kIdleWaitMilliseconds = 1000;
}

HttpEngine::HttpEngine() { HttpCookieStore::shared(); }

HttpEngine::~HttpEngine() { shutdown(); }

std::shared_ptr<HttpQueue> HttpEngine::queue(const std::string& name, int width) {
    std::lock_guard lock(mutex_);
    auto [it, made] = lines_.try_emplace(name);
    if (made) {
        it->second.width = std::max(1, width);
        it->second.handle = std::make_shared<HttpQueue>(shared_from_this(), name);
    }
    return it->second.handle;
}

int HttpEngine::width(const std::string& queue) const {
    std::lock_guard lock(mutex_);
    auto it = lines_.find(queue);
    return it == lines_.end() ? 0 : it->second.width;
}

void HttpEngine::setWidth(const std::string& queue, int width) {
    std::lock_guard lock(mutex_);
    auto it = lines_.find(queue);
    if (it == lines_.end()) return;
    it->second.width = std::max(1, width);
    wakeWorkerLocked();
}

void HttpEngine::setDefaultHeader(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    defaults_ = HttpHeaders::merge(defaults_, {{name, value}});
}

HttpHeaderList HttpEngine::defaultHeaders() const {
    std::lock_guard lock(mutex_);
    return defaults_;
}

bool HttpEngine::isCallbackThread() const { return onCallbackThread; }

HttpRequestId HttpEngine::add(const std::string& queue, HttpRequest request) {
    HttpRequestId id;
    HttpHeaderList defaults;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        defaults = defaults_;
        if (stopping_) return id;   // after shutdown nothing runs and nothing reports
    }
    auto transfer = std::make_shared<HttpTransfer>(id, std::move(request), defaults);
    std::lock_guard lock(mutex_);
    if (stopping_ || !startWorkerLocked()) return id;
    live_.insert(id);
    if (!transfer->handle()) {
        // Reported like any other failure: later, on the callback thread, never inside add().
        deliverLocked(id, transfer->request(), transfer->setupFailure());
        wakeWorkerLocked();
        return id;
    }
    lines_[queue].waiting.push_back(std::move(transfer));
    // Started here and now: on a kept-alive connection the request is sent before add() returns.
    admitLocked();
    runTimersLocked();
    collectEndedLocked();
    wakeWorkerIfAsleepLocked();
    return id;
}

bool HttpEngine::cancel(HttpRequestId id) {
    std::lock_guard lock(mutex_);
    if (!live_.erase(id)) return false;
    for (auto& [name, line] : lines_) {
        for (auto it = line.waiting.begin(); it != line.waiting.end(); ++it) {
            if ((*it)->id() == id) {
                line.waiting.erase(it);
                return true;
            }
        }
    }
    if (running_.count(id)) {
        cancelled_.push_back(id);
        wakeWorkerLocked();
    }
    return true;
}

void HttpEngine::wakeWorkerLocked() {
    if (wake_ < 0) return;
    uint64_t one = 1;
    while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// The worker sleeps until its socket events or its deadline; it needs waking only when something
// is due before that: work of its own, or a timer curl has moved earlier.
void HttpEngine::wakeWorkerIfAsleepLocked() {
    if (!asleepUntil_) return;   // awake: it looks at everything before it waits again
    if (hasWorkLocked() || (timerDue_ && *timerDue_ < *asleepUntil_)) wakeWorkerLocked();
}

bool HttpEngine::startWorkerLocked() {
    if (started_) return multi_ != nullptr;
    started_ = true;
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    CURLM* multi = curl_multi_init();
    if (epoll_ < 0 || wake_ < 0 || !multi) {
        if (multi) curl_multi_cleanup(multi);
        if (epoll_ >= 0) ::close(epoll_);
        if (wake_ >= 0) ::close(wake_);
        epoll_ = wake_ = -1;
        return false;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    multi_ = multi;
    // Keep enough idle connections for every queue's width, so answers reuse them.
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 16L);
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &HttpEngine::onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &HttpEngine::onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    worker_ = std::thread([this] {
        onCallbackThread = true;
        workerMain();
    });
    return true;
}

// curl says which sockets to watch, and for what; called inside a multi call, so under the lock.
int HttpEngine::onSocket(void*, int socket, int what, void* self, void*) {
    auto* engine = static_cast<HttpEngine*>(self);
    if (what == CURL_POLL_REMOVE)
        engine->unwatchLocked(socket);
    else
        engine->watchLocked(socket, ((what & CURL_POLL_IN) ? EPOLLIN : 0u) | ((what & CURL_POLL_OUT) ? EPOLLOUT : 0u));
    return 0;
}

// epoll is given a copy of the socket, made while curl still owns the number (it has just asked
// for the socket to be watched), and closed with the watch. Whatever curl does with its own
// number afterwards, epoll_ctl only ever meets a descriptor of the engine's.
void HttpEngine::watchLocked(int socket, unsigned events) {
    auto it = watched_.find(socket);
    epoll_event event{};
    event.events = events;
    event.data.fd = socket;
    if (it != watched_.end()) {
        if (it->second.events != events && ::epoll_ctl(epoll_, EPOLL_CTL_MOD, it->second.handle, &event) == 0)
            it->second.events = events;
        return;
    }
    Watch watch;
    watch.handle = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    watch.events = events;
    if (watch.handle < 0) return;
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, watch.handle, &event) != 0) {
        ::close(watch.handle);
        return;
    }
    watched_[socket] = watch;
}

void HttpEngine::unwatchLocked(int socket) {
    auto it = watched_.find(socket);
    if (it == watched_.end()) return;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second.handle, nullptr);
    ::close(it->second.handle);
    watched_.erase(it);
}

// Set on every handle the multi handle runs; a connection keeps the callbacks of the handle that
// opened it. Both are called inside multi calls, so under the lock.
struct HttpEngine::SocketCallbacks {
    static curl_socket_t open(void* self, curlsocktype, curl_sockaddr* address) {
        auto* engine = static_cast<HttpEngine*>(self);
        int socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        auto it = socket < 0 ? engine->watched_.end() : engine->watched_.find(socket);
        if (it != engine->watched_.end()) {
            // curl closed a connection attempt of that number itself, without a word, and will
            // take this socket for the one it had: what it asked to hear of, it hears of here.
            unsigned events = it->second.events;
            engine->unwatchLocked(socket);
            engine->watchLocked(socket, events);
        }
        return socket;
    }
    static int close(void* self, curl_socket_t socket) {
        static_cast<HttpEngine*>(self)->unwatchLocked(socket);
        return ::close(socket);
    }
};

int HttpEngine::onTimer(void*, long milliseconds, void* self) {
    auto* engine = static_cast<HttpEngine*>(self);
    if (milliseconds < 0)
        engine->timerDue_.reset();
    else
        engine->timerDue_ = Clock::now() + std::chrono::milliseconds(milliseconds);
    return 0;
}

void HttpEngine::admitLocked() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (auto& [name, line] : lines_) {
        while (line.running < line.width && !line.waiting.empty()) {
            auto transfer = std::move(line.waiting.front());
            line.waiting.pop_front();
            ++line.running;
            lineOf_[transfer->id()] = name;
            CURL* easy = static_cast<CURL*>(transfer->handle());
            curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &SocketCallbacks::open);
            curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
            curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &SocketCallbacks::close);
            curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
            curl_multi_add_handle(multi, easy);
            running_[transfer->id()] = std::move(transfer);
        }
    }
}

void HttpEngine::runTimersLocked() {
    // A timer run may ask for another one at once; a few rounds settle it, the rest waits a turn.
    for (int round = 0; round < 4 && timerDue_ && *timerDue_ <= Clock::now(); ++round) {
        timerDue_.reset();
        int running = 0;
        curl_multi_socket_action(static_cast<CURLM*>(multi_), CURL_SOCKET_TIMEOUT, 0, &running);
    }
}

void HttpEngine::act(int socket, unsigned events) {
    int mask = 0;
    if (events & EPOLLIN) mask |= CURL_CSELECT_IN;
    if (events & EPOLLOUT) mask |= CURL_CSELECT_OUT;
    if (events & (EPOLLERR | EPOLLHUP)) mask |= CURL_CSELECT_ERR;
    int running = 0;
    curl_multi_socket_action(static_cast<CURLM*>(multi_), socket, mask, &running);
}

std::shared_ptr<HttpTransfer> HttpEngine::unfileLocked(HttpRequestId id) {
    auto it = running_.find(id);
    if (it == running_.end()) return nullptr;
    auto transfer = std::move(it->second);
    running_.erase(it);
    auto line = lineOf_.find(id);
    if (line != lineOf_.end()) {
        --lines_[line->second].running;
        lineOf_.erase(line);
    }
    return transfer;
}

void HttpEngine::collectEndedLocked() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        HttpTransfer* raw = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        curl_multi_remove_handle(multi, easy);
        if (!raw) continue;
        if (auto transfer = unfileLocked(raw->id())) ended_.push_back({std::move(transfer), code});
    }
}

// Reports to make, transfers to finish or cancels to carry out: the worker must not wait.
bool HttpEngine::hasWorkLocked() const { return !reports_.empty() || !ended_.empty() || !cancelled_.empty(); }

int HttpEngine::waitMillisecondsLocked() const {
    if (hasWorkLocked()) return 0;
    if (!timerDue_) return kIdleWaitMilliseconds;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*timerDue_ - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, kIdleWaitMilliseconds));
}

void HttpEngine::workerMain() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    epoll_event events[16];
    for (;;) {
        std::vector<std::shared_ptr<HttpTransfer>> dropped;
        std::vector<Ended> ended;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            for (HttpRequestId id : cancelled_)
                if (auto transfer = unfileLocked(id)) {
                    curl_multi_remove_handle(multi, static_cast<CURL*>(transfer->handle()));
                    dropped.push_back(std::move(transfer));
                }
            cancelled_.clear();
            admitLocked();
            runTimersLocked();
            collectEndedLocked();
            ended.swap(ended_);
        }
        dropped.clear();   // closes the easy handles outside the lock

        for (auto& [transfer, code] : ended) {
            HttpResponse response = transfer->finish(code);
            std::lock_guard lock(mutex_);
            deliverLocked(transfer->id(), transfer->request(), std::move(response));
        }
        bool reported = reportPending();
        ended.clear();   // closed after the reports, not before
        // A place came free, or a report may have asked for more: take another turn before waiting.
        if (reported) continue;

        int wait;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            wait = waitMillisecondsLocked();
            asleepUntil_ = Clock::now() + std::chrono::milliseconds(wait);
        }
        int count = ::epoll_wait(epoll_, events, 16, wait);
        std::lock_guard lock(mutex_);
        asleepUntil_.reset();
        for (int i = 0; i < count; ++i) {
            if (events[i].data.fd == wake_) {
                uint64_t drained;
                while (::read(wake_, &drained, sizeof drained) > 0) {
                }
                continue;
            }
            // An earlier event of this batch, or add() while the worker waited, may have closed it.
            if (watched_.count(events[i].data.fd)) act(events[i].data.fd, events[i].events);
        }
    }
    std::lock_guard lock(mutex_);
    for (auto& [id, transfer] : running_) curl_multi_remove_handle(multi, static_cast<CURL*>(transfer->handle()));
    running_.clear();
    lineOf_.clear();
    ended_.clear();
    for (auto& [name, line] : lines_) {
        line.waiting.clear();
        line.running = 0;
    }
}

// Called with the lock held; the report itself is made by the worker once the lock is let go.
void HttpEngine::deliverLocked(HttpRequestId id, HttpRequest& request, HttpResponse response) {
    Report report;
    report.result.id = id;
    report.result.userInfo = std::move(request.userInfo);
    report.result.response = std::move(response);
    report.delegate = request.delegate;
    reports_.push_back(std::move(report));
}

// Makes the reports that are due, on the worker; a delegate may add or cancel requests meanwhile.
bool HttpEngine::reportPending() {
    std::vector<Report> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(reports_);
    }
    for (auto& report : due) {
        const HttpResult& result = report.result;
        {
            // Whoever removes the id first owns the end: this report or a cancel, never both.
            std::lock_guard lock(mutex_);
            if (!live_.erase(result.id)) continue;
        }
        if (dropReports_) continue;
        auto target = report.delegate.lock();
        if (!target) continue;
        if (result.response.status != 0) target->didReceiveResponseHeaders(result);
        if (result.response.failed())
            target->requestFailed(result);
        else
            target->requestFinished(result);
    }
    return !due.empty();
}

void HttpEngine::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        if (!started_) return;
        wakeWorkerLocked();
    }
    dropReports_ = true;
    // exit() called from a report would wait for itself: the worker then ends on its own.
    if (worker_.joinable()) {
        if (onCallbackThread) {
            worker_.detach();
            return;
        }
        worker_.join();
    }
    std::lock_guard lock(mutex_);
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    for (auto& [socket, watch] : watched_) ::close(watch.handle);
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
    epoll_ = wake_ = -1;
    watched_.clear();
    live_.clear();
    reports_.clear();
}

}  // namespace sys
