#pragma once
#include <benchmark/benchmark.h>

#include <string>

#include "Service.h"
#include "sys/Settings.h"

// Starts the demo service for a player benchmark and gives the address of its first live
// stream, played without sound; empty, with the benchmark skipped, when the service cannot start.
inline std::string startDemoLiveStream(demo::Service& service, benchmark::State& state) {
    sys::Settings::shared().set("audio", "none");
    if (auto error = service.start()) {
        state.SkipWithError(error->c_str());
        return {};
    }
    return service.restBase() + "/live/1/index.m3u8?rate=300&cli=iphone";
}
