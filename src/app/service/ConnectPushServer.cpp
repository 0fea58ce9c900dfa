/*
 * Builds the registration URL from device facts and the push token, sends it, and remembers the
 * token once the host has accepted it. The token must be set before sending, since the constructor
 * fills in only the device facts.
 */
#include "app/service/ConnectPushServer.h"

#include "app/service/TivoraStat.h"
#include "sys/Device.h"
#include "sys/Http.h"
#include "sys/Settings.h"
#include "sys/UserDefaults.h"

namespace orv {

ConnectPushServer::ConnectPushServer()
    : macaddress_(sys::Device::macAddress()), sysVer_(sys::Device::systemVersion()), hardwareInfo_(sys::Device::machine()) {
    // Commas become dots, so a machine name ending in "5,2" is sent as "5.2".
    for (char& c : hardwareInfo_)
        if (c == ',') c = '.';
}

std::string ConnectPushServer::registrationURL() const {
    auto esc = [](const std::optional<std::string>& v) { return TivoraStat::escapeValue(v); };
    std::string url = sys::Settings::shared().pushHost() + "/regist.php?deviceid=" + esc(macaddress_) +
                      "&devicetoken=" + esc(deviceToken_) + "&os_type=" + esc(osType_) + "&sys_ver=" + esc(sysVer_) +
                      "&hardware_info=" + esc(hardwareInfo_) + "&cli_ver=" + esc(clientVer_) +
                      "&dev=" + std::to_string(dev_);
    return TivoraStat::escapeURL(url);
}

void ConnectPushServer::sendDeviceTokenToServer() {
    // Without a token there is nothing the host could push to.
    if (!deviceToken_ || deviceToken_->empty()) return;
    auto& defaults = sys::UserDefaults::standardUserDefaults();
    // Only the last accepted token is remembered: switching from A to B and back to A registers
    // three times.
    if (auto stored = defaults.string(kTokenKey); stored && *stored == *deviceToken_) return;

    sys::HttpRequest request;
    request.url = registrationURL();
    sys::HttpResponse response = sys::Http::shared().perform(request);
    // Acceptance needs a completed transfer, a 2xx status and "succ" somewhere in the body, so
    // "success" passes too.
    bool accepted = !response.failed() && response.status >= 200 && response.status < 300 &&
                    response.text.find("succ") != std::string::npos;
    // Nothing is stored on refusal, so the next call tries again.
    if (!accepted) return;
    defaults.setString(kTokenKey, *deviceToken_);
    defaults.synchronize();
}

}  // namespace orv
