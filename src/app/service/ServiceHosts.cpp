/*
 * Reads the hosts from the settings on each call and strips every trailing slash, so "host//"
 * followed by "/video/" becomes "host/video/".
 */
#include "app/service/ServiceHosts.h"

#include "sys/Settings.h"

namespace orv {

namespace {
std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}
}  // namespace

std::string ServiceHosts::restHost() { return withoutTrailingSlash(sys::Settings::shared().restHost()); }

std::string ServiceHosts::listHost() { return withoutTrailingSlash(sys::Settings::shared().listHost()); }

}  // namespace orv
