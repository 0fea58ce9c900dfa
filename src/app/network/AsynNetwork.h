#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/network/BaseRequestEntity.h"
#include "sys/HttpDelegate.h"

namespace sys {
class HttpQueue;
}

namespace orv {

class NetworkDelegate;
class NetworkEntity;

// The request road's only door to the network: one asynchronous GET per NetworkEntity, filed
// under a fresh identifier until its end report or its cancellation, whichever comes first.
// Sending and cancelling happen on the main thread; end reports arrive on the HTTP client's
// callback thread and reach the target there. A request stays cancellable until its answer is
// delivered on the main thread, so a cancel always ends the request inside the call.
class AsynNetwork : public sys::HttpDelegate, public std::enable_shared_from_this<AsynNetwork> {
public:
    static constexpr int kQueueWidth = 3;
    static constexpr double kTimeoutSeconds = 10;

    static std::shared_ptr<AsynNetwork> defaultNetwork();

    // Returns the new request identifier at once; the request runs afterwards.
    std::string requestData(const std::shared_ptr<NetworkDelegate>& target,
                            const std::shared_ptr<NetworkEntity>& networkInfo);
    void requestDataPrivate(const std::string& requestId, const std::shared_ptr<NetworkDelegate>& target,
                            const std::shared_ptr<NetworkEntity>& networkInfo);
    void initQueue();
    // YES when a filed request was cancelled: its target has then been told (state 2) already.
    // A request whose answer is being decoded, or waits for the main thread, counts as filed:
    // its answer is then dropped.
    bool cancelDownloadTask(const std::string& requestId);

    void requestFinished(const sys::HttpResult& result) override;
    void requestFailed(const sys::HttpResult& result) override;
    void didReceiveResponseHeaders(const sys::HttpResult&) override {}

    // The URL with its query: trimmed of spaces and tabs, then each pair percent-encoded.
    static std::string buildUrl(std::string_view url, const RequestParams& params);
    // Letters, digits and "-._~" stay; every other byte of the UTF-8 text becomes %XX.
    static std::string encodeQueryComponent(std::string_view text);
    static std::string userAgent();

private:
    AsynNetwork() = default;
    struct Filed {
        unsigned long long httpId = 0;
        std::shared_ptr<NetworkEntity> networkInfo;
    };
    // An answer taken by the callback thread and not yet delivered on the main thread.
    struct Answering {
        std::shared_ptr<NetworkDelegate> target;
        std::shared_ptr<NetworkEntity> cancelled;   // what a cancel in that window delivers
    };
    // Unfiles the request (the lock held); none when it has ended or was cancelled already.
    std::shared_ptr<NetworkDelegate> takeTargetLocked(const std::string& requestId, Filed* filed);
    void end(const sys::HttpResult& result, bool finished);
    // On the main thread, just before an answer's delivery: false when it was cancelled meanwhile.
    bool claimDelivery(const std::string& requestId);

    std::mutex lock_;   // guards the maps; never held while a target is told
    std::shared_ptr<sys::HttpQueue> ntQueue_;
    std::map<std::string, Filed> networkInfoDic_;
    std::map<std::string, std::shared_ptr<NetworkDelegate>> targetDic_;
    std::map<std::string, Answering> answeringDic_;
};

}  // namespace orv
