#pragma once
#include <optional>
#include <string>

namespace orv {

// Registers the device's push token with the push host ("push-host"), once per token: a token
// the host has accepted is kept under the defaults key "token" and not sent again.
class ConnectPushServer {
public:
    ConnectPushServer();   // the device facts of this machine

    // Blocks the calling thread for the request. Does nothing without a token.
    void sendDeviceTokenToServer();
    // The registration URL as it is sent (escaped).
    std::string registrationURL() const;

    const std::optional<std::string>& deviceToken() const { return deviceToken_; }
    void setDeviceToken(std::optional<std::string> token) { deviceToken_ = std::move(token); }
    const std::optional<std::string>& macaddress() const { return macaddress_; }
    void setMacaddress(std::optional<std::string> v) { macaddress_ = std::move(v); }
    const std::string& osType() const { return osType_; }
    void setOsType(std::string v) { osType_ = std::move(v); }
    const std::string& sysVer() const { return sysVer_; }
    void setSysVer(std::string v) { sysVer_ = std::move(v); }
    const std::string& hardwareInfo() const { return hardwareInfo_; }
    void setHardwareInfo(std::string v) { hardwareInfo_ = std::move(v); }
    const std::string& clientVer() const { return clientVer_; }
    void setClientVer(std::string v) { clientVer_ = std::move(v); }
    int dev() const { return dev_; }

    static constexpr const char* kTokenKey = "token";

private:
    std::optional<std::string> macaddress_;
    std::optional<std::string> deviceToken_;
    std::string osType_ = "orvapp";
    std::string sysVer_;
    std::string hardwareInfo_;
    std::string clientVer_ = "1.0.2";
    int dev_ = 0;
};

}  // namespace orv
