#include "sys/HttpEngine.h"

#include <curl/curl.h>

#include <algorithm>

#include "sys/HttpCookieStore.h"
#include "sys/HttpDelegate.h"
#include "sys/HttpHeaders.h"
#include "sys/HttpQueue.h"
#include "sys/HttpTransfer.h"

namespace sys {

namespace {
thread_local bool onCallbackThread = false;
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
    {
        std::lock_guard lock(mutex_);
        auto it = lines_.find(queue);
        if (it == lines_.end()) return;
        it->second.width = std::max(1, width);
        wakeWorker();
    }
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
    if (stopping_) return id;
    startWorkerLocked();
    live_.insert(id);
    if (!transfer->handle()) {
        // Reported like any other failure: later, on the callback thread, never inside add().
        deliverLocked(id, transfer->request(), transfer->setupFailure());
        wakeWorker();
        return id;
    }
    lines_[queue].waiting.push_back(std::move(transfer));
    wakeWorker();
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
        wakeWorker();
    }
    return true;
}

// Called with the lock held, so the multi handle cannot go away meanwhile.
void HttpEngine::wakeWorker() {
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpEngine::startWorkerLocked() {
    if (started_) return;
    started_ = true;
    multi_ = curl_multi_init();
    // Keep enough idle connections for every queue's width, so answers reuse them.
    curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAXCONNECTS, 16L);
    worker_ = std::thread([this] {
        onCallbackThread = true;
        workerMain();
    });
}

void HttpEngine::admitLocked() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (auto& [name, line] : lines_) {
        while (line.running < line.width && !line.waiting.empty()) {
            auto transfer = std::move(line.waiting.front());
            line.waiting.pop_front();
            ++line.running;
            lineOf_[transfer->id()] = name;
            curl_multi_add_handle(multi, static_cast<CURL*>(transfer->handle()));
            running_[transfer->id()] = std::move(transfer);
        }
    }
}

void HttpEngine::workerMain() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    auto unfile = [this](HttpRequestId id) -> std::shared_ptr<HttpTransfer> {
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
    };
    for (;;) {
        std::vector<std::shared_ptr<HttpTransfer>> dropped;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            for (HttpRequestId id : cancelled_)
                if (auto transfer = unfile(id)) {
                    curl_multi_remove_handle(multi, static_cast<CURL*>(transfer->handle()));
                    dropped.push_back(std::move(transfer));
                }
            cancelled_.clear();
            admitLocked();
        }
        dropped.clear();   // closes the easy handles outside the lock

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        std::vector<std::shared_ptr<HttpTransfer>> ended;   // closed after the reports, not before
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            HttpTransfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            curl_multi_remove_handle(multi, easy);
            std::shared_ptr<HttpTransfer> transfer;
            {
                std::lock_guard lock(mutex_);
                if (raw) transfer = unfile(raw->id());
            }
            if (!transfer) continue;
            HttpResponse response = transfer->finish(code);
            std::lock_guard lock(mutex_);
            deliverLocked(transfer->id(), transfer->request(), std::move(response));
            ended.push_back(std::move(transfer));
        }
        bool reported = reportPending();
        // A place came free, or a report may have asked for more: admit before waiting.
        if (!ended.empty() || reported) continue;
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    std::lock_guard lock(mutex_);
    for (auto& [id, transfer] : running_) curl_multi_remove_handle(multi, static_cast<CURL*>(transfer->handle()));
    running_.clear();
    lineOf_.clear();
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
    }
    dropReports_ = true;
    {
        std::lock_guard lock(mutex_);
        wakeWorker();
    }
    // exit() called from a report would wait for itself: the worker then ends on its own.
    if (worker_.joinable()) {
        if (onCallbackThread) {
            worker_.detach();
            return;
        }
        worker_.join();
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
    live_.clear();
    reports_.clear();
}

}  // namespace sys
