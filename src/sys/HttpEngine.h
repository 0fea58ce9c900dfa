#pragma once
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sys/HttpRequest.h"
#include "sys/HttpResponse.h"

namespace sys {

class HttpTransfer;
class HttpDelegate;
class HttpQueue;

// The machinery behind Http: every asynchronous transfer runs on one curl multi handle (its
// connection cache gives keep-alive reuse), driven through curl's socket interface. The thread
// that adds a request starts it at once, so the request leaves without waiting for another thread
// to wake; one worker thread watches the sockets and timers, ends the transfers and, as the one
// callback thread, makes every report. Every call on the multi handle is made under the lock.
class HttpEngine : public std::enable_shared_from_this<HttpEngine> {
public:
    HttpEngine();
    ~HttpEngine();

    std::shared_ptr<HttpQueue> queue(const std::string& name, int width);
    int width(const std::string& queue) const;
    void setWidth(const std::string& queue, int width);
    HttpRequestId add(const std::string& queue, HttpRequest request);
    bool cancel(HttpRequestId id);

    void setDefaultHeader(const std::string& name, const std::string& value);
    HttpHeaderList defaultHeaders() const;

    bool isCallbackThread() const;
    void shutdown();

private:
    using Clock = std::chrono::steady_clock;

    struct Line {
        int width = 1;
        int running = 0;
        std::deque<std::shared_ptr<HttpTransfer>> waiting;
        std::shared_ptr<HttpQueue> handle;
    };
    struct Ended {
        std::shared_ptr<HttpTransfer> transfer;
        int code = 0;
    };
    struct Report {
        HttpResult result;
        std::weak_ptr<HttpDelegate> delegate;
    };

    struct Watch {
        int handle = -1;       // our own copy of curl's socket: the only number epoll is given
        unsigned events = 0;
    };
    struct SocketCallbacks;    // curl's open and close callbacks, with curl's own types
    friend struct SocketCallbacks;

    static int onSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int onTimer(void* multi, long milliseconds, void* self);

    bool startWorkerLocked();
    void workerMain();
    // The steps of a turn, each with the lock held: start what has a free place, run curl's due
    // timers, and take what curl has ended.
    void admitLocked();
    void runTimersLocked();
    void collectEndedLocked();
    void act(int socket, unsigned events);
    void watchLocked(int socket, unsigned events);
    void unwatchLocked(int socket);
    std::shared_ptr<HttpTransfer> unfileLocked(HttpRequestId id);
    bool hasWorkLocked() const;
    int waitMillisecondsLocked() const;
    void wakeWorkerIfAsleepLocked();
    void wakeWorkerLocked();
    void deliverLocked(HttpRequestId id, HttpRequest& request, HttpResponse response);
    bool reportPending();

    mutable std::mutex mutex_;
    std::map<std::string, Line> lines_;
    std::map<HttpRequestId, std::string> lineOf_;                       // running, by id
    std::map<HttpRequestId, std::shared_ptr<HttpTransfer>> running_;    // on the multi handle
    std::vector<HttpRequestId> cancelled_;                              // for the worker to drop
    std::set<HttpRequestId> live_;          // queued and not yet reported or cancelled
    std::vector<Ended> ended_;              // taken off the multi handle, for the worker to finish
    std::vector<Report> reports_;           // finished, for the worker to report outside the lock
    // The sockets the worker watches, by curl's number. epoll only ever sees our copy of each:
    // curl may close a socket without saying so first, and its number is then free for any
    // other thread's file or socket.
    std::map<int, Watch> watched_;
    std::optional<Clock::time_point> timerDue_;   // when curl wants its timers run
    std::optional<Clock::time_point> asleepUntil_;   // set while the worker waits
    HttpHeaderList defaults_;
    HttpRequestId nextId_ = 1;
    bool stopping_ = false;
    bool started_ = false;

    void* multi_ = nullptr;
    int epoll_ = -1;
    int wake_ = -1;   // an eventfd in the epoll set
    std::thread worker_;
    std::atomic<bool> dropReports_{false};
};

}  // namespace sys
