/*
 * Collects what the client reports on its callback thread and lets the test's thread wait for it,
 * with one mutex over both lists. Header notices are kept by request id and joined to the end
 * report when that arrives. Reading does not block, so a test waits for the count first.
 */
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "sys/Http.h"
#include "sys/RunLoop.h"

// A delegate that keeps every report with the thread it came on. Waits end as soon as the
// reports are in; the ceiling only matters on a loaded machine or under a sanitizer.
class Recorder : public sys::HttpDelegate {
public:
    struct Report {
        sys::HttpResult result;
        bool failed = false;
        bool onCallbackThread = false;
        bool onMainThread = false;
        std::thread::id thread;
        bool hadHeaders = false;
    };

    void requestFinished(const sys::HttpResult& result) override { record(result, false); }
    void requestFailed(const sys::HttpResult& result) override { record(result, true); }
    void didReceiveResponseHeaders(const sys::HttpResult& result) override {
        std::lock_guard lock(mutex_);
        headersSeen_.push_back(result.id);
    }

    // False when time runs out; more reports than asked for also count as success.
    bool waitForCount(size_t count, double seconds = 5) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [&] { return reports_.size() >= count; });
    }
    std::vector<Report> reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    // The earliest report, or a default one when there is none.
    Report only() {
        auto all = reports();
        return all.empty() ? Report{} : all.front();
    }

private:
    void record(const sys::HttpResult& result, bool failed) {
        Report report;
        report.result = result;
        report.failed = failed;
        // The thread facts have to be taken here, on the delivering thread.
        report.onCallbackThread = sys::Http::isCallbackThread();
        report.onMainThread = sys::RunLoop::isMainThread();
        report.thread = std::this_thread::get_id();
        std::lock_guard lock(mutex_);
        // Matched by id, as one recorder may serve several requests at once.
        for (auto id : headersSeen_) report.hadHeaders = report.hadHeaders || id == result.id;
        reports_.push_back(std::move(report));
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Report> reports_;
    std::vector<sys::HttpRequestId> headersSeen_;
};
