#pragma once
#include <memory>
#include <optional>
#include <string>

#include "sys/Json.h"

namespace demo {

// The built-in service: one HTTP listener on 127.0.0.1 that answers as every host the client
// talks to. Each host has its own base URL on the one port (their paths do not overlap); the
// login form pages are addressed as "localhost" so the client can tell them from the REST host.
// Requests are served on the service's own threads; the object may be used from any thread.
class Service {
public:
    struct Options {
        std::string dataDir;    // the JSON data; empty: the data folder of the source tree
        std::string mediaDir;   // streams and posters made at build time; empty: the build's
    };

    Service();
    explicit Service(Options options);
    ~Service();   // stops
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Loads the data and starts listening on `port` (0: a free one). An error text when the data
    // is unreadable or the port cannot be bound; starting a running service is an error too.
    std::optional<std::string> start(int port = 0);
    void stop();   // waits for requests in progress; delayed (faulted) ones are cut short
    bool isRunning() const;

    int port() const;
    std::string restBase() const;    // http://127.0.0.1:PORT
    std::string listBase() const;    // http://127.0.0.1:PORT/list
    std::string statBase() const;    // http://127.0.0.1:PORT/stat
    std::string pushBase() const;    // http://127.0.0.1:PORT/api
    std::string loginBase() const;   // http://localhost:PORT

    // What the service has received, as /demo/log lists it.
    sys::Json log() const;

    static std::string defaultDataDir();
    static std::string defaultMediaDir();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace demo
