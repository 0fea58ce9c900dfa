#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// A small HTTP server on 127.0.0.1 for the client's tests. Handlers under /gate/NAME wait until
// the test opens that gate, so a test can hold requests "running" as long as it needs.
class LoopbackServer {
public:
    LoopbackServer() {
        server.Get(R"(/gate/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            std::unique_lock lock(mutex);
            started.insert(name);
            ++running;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(3), [&] { return openAll || open.count(name) > 0; });
            --running;
            res.set_content("gate " + name, "text/plain; charset=utf-8");
        });
        // The client keeps its connections; a short idle time-out lets the server stop quickly.
        server.set_keep_alive_timeout(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex);
            openAll = true;
            for (const auto& name : started) open.insert(name);
        }
        changed.notify_all();
        server.stop();
        thread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    void openGate(const std::string& name) {
        std::lock_guard lock(mutex);
        open.insert(name);
        changed.notify_all();
    }
    bool waitStarted(const std::string& name, double seconds = 5) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                [&] { return started.count(name) > 0; });
    }
    bool hasStarted(const std::string& name) {
        std::lock_guard lock(mutex);
        return started.count(name) > 0;
    }
    int runningCount() {
        std::lock_guard lock(mutex);
        return running;
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    std::set<std::string> started;
    std::set<std::string> open;
    bool openAll = false;
    int running = 0;
};
