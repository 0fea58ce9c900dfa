#pragma once
// What the tests that run the client against a demo service of their own share: the hosts pointed
// at it, its JSON answers, and the statistics reports it has received.
#include <string>
#include <vector>

#include "Service.h"
#include "sys/Http.h"
#include "sys/Json.h"
#include "sys/Settings.h"

namespace demotest {

// Every host the client talks to points at the service; the player makes no sound.
inline void pointSettingsAt(const demo::Service& service) {
    auto& settings = sys::Settings::shared();
    settings.set("rest-host", service.restBase());
    settings.set("list-host", service.listBase());
    settings.set("stat-host", service.statBase());
    settings.set("push-host", service.pushBase());
    settings.set("audio", "none");
}

// The JSON answer of a path on the REST host; null when there is none.
inline sys::Json get(const demo::Service& service, const std::string& path) {
    sys::HttpRequest request;
    request.url = service.restBase() + path;
    return sys::parseJson(sys::Http::shared().perform(request).text).value_or(nullptr);
}

// The statistics reports of one kind the service has received, as {field: value} objects.
inline std::vector<sys::Json> stats(const demo::Service& service, const std::string& kind) {
    std::vector<sys::Json> out;
    auto log = service.log();   // held: a loop over a part of a temporary reads freed memory
    for (const auto& entry : log["stat"])
        if (entry["path"] == "/stat/ecom_mobile/" + kind) out.push_back(entry["query"]);
    return out;
}

}  // namespace demotest
