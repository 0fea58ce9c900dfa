#pragma once
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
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

// The machinery behind Http: one thread drives every asynchronous transfer through one curl multi
// handle (its connection cache gives keep-alive reuse) and is also the callback thread: it makes
// each report itself between two turns of the transfers, so an answer reaches its delegate
// without waking another thread. It starts on the first asynchronous request.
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
    struct Line {
        int width = 1;
        int running = 0;
        std::deque<std::shared_ptr<HttpTransfer>> waiting;
        std::shared_ptr<HttpQueue> handle;
    };

    void startWorkerLocked();
    void workerMain();
    void admitLocked();
    void deliverLocked(HttpRequestId id, HttpRequest& request, HttpResponse response);
    bool reportPending();
    void wakeWorker();

    struct Report {
        HttpResult result;
        std::weak_ptr<HttpDelegate> delegate;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Line> lines_;
    std::map<HttpRequestId, std::string> lineOf_;                       // running, by id
    std::map<HttpRequestId, std::shared_ptr<HttpTransfer>> running_;    // owned by the worker
    std::vector<HttpRequestId> cancelled_;                              // for the worker to drop
    std::set<HttpRequestId> live_;          // queued and not yet reported or cancelled
    std::vector<Report> reports_;           // ended, for the worker to report outside the lock
    HttpHeaderList defaults_;
    HttpRequestId nextId_ = 1;
    bool stopping_ = false;
    bool started_ = false;

    void* multi_ = nullptr;
    std::thread worker_;
    std::atomic<bool> dropReports_{false};
};

}  // namespace sys
