#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/network/BaseRequestEntity.h"
#include "sys/Json.h"

namespace orv {

class RequestDelegate;
class RequestEntity;

// One HTTP exchange in flight. Filled on the HTTP callback thread, then handed whole to the
// main thread through requestReturn().
class NetworkEntity {
public:
    static constexpr int kPlainHttp = 1;

    NetworkEntity();

    // Delivers the result to the delegate on the main thread: at once when called there,
    // otherwise posted. A delegate that is gone by then gets nothing, nor does a result whose
    // delivery gate says no on the main thread.
    void requestReturn(std::shared_ptr<RequestEntity> result) const;
    // Asked on the main thread just before delivery: false drops the result. The network layer
    // sets it, so that a cancel that came while the answer was being decoded ends the request
    // instead of this answer.
    void setDeliveryGate(std::function<bool()> gate) { deliveryGate_ = std::move(gate); }

    const std::weak_ptr<RequestDelegate>& requestDelegate() const { return requestDelegate_; }
    void setRequestDelegate(std::weak_ptr<RequestDelegate> delegate) { requestDelegate_ = std::move(delegate); }
    // A record class name (see DataCenterRequestEntity); none builds no record.
    const std::optional<std::string>& returnClass() const { return returnClass_; }
    void setReturnClass(std::optional<std::string> name) { returnClass_ = std::move(name); }
    const std::optional<std::string>& cachePath() const { return cachePath_; }
    void setCachePath(std::optional<std::string> path) { cachePath_ = std::move(path); }
    const std::shared_ptr<RequestEntity>& NRequestEntity() const { return NRequestEntity_; }
    void setNRequestEntity(std::shared_ptr<RequestEntity> result) { NRequestEntity_ = std::move(result); }
    // Its own copy of the query parameters, in their order.
    RequestParams& NRequestParamDic() { return NRequestParamDic_; }
    const RequestParams& NRequestParamDic() const { return NRequestParamDic_; }
    void setNRequestParamDic(RequestParams params) { NRequestParamDic_ = std::move(params); }
    const std::optional<std::string>& NResponseString() const { return NResponseString_; }
    void setNResponseString(std::optional<std::string> body) { NResponseString_ = std::move(body); }
    const std::optional<std::string>& NRequestUrl() const { return NRequestUrl_; }
    void setNRequestUrl(std::optional<std::string> url) { NRequestUrl_ = std::move(url); }
    int NNetworkType() const { return NNetworkType_; }
    void setNNetworkType(int type) { NNetworkType_ = type; }
    int NRequestMethod() const { return NRequestMethod_; }
    void setNRequestMethod(int method) { NRequestMethod_ = method; }
    bool NUseCookiePersistence() const { return NUseCookiePersistence_; }
    void setNUseCookiePersistence(bool use) { NUseCookiePersistence_ = use; }
    const std::optional<sys::Json>& NReturnStruct() const { return NReturnStruct_; }
    void setNReturnStruct(std::optional<sys::Json> payload) { NReturnStruct_ = std::move(payload); }

private:
    std::weak_ptr<RequestDelegate> requestDelegate_;
    std::optional<std::string> returnClass_;
    std::optional<std::string> cachePath_;
    std::shared_ptr<RequestEntity> NRequestEntity_;
    RequestParams NRequestParamDic_;
    std::optional<std::string> NResponseString_;
    std::optional<std::string> NRequestUrl_;
    int NNetworkType_ = kPlainHttp;
    int NRequestMethod_ = BaseRequestEntity::kMethodGet;
    bool NUseCookiePersistence_ = false;
    std::optional<sys::Json> NReturnStruct_;
    std::function<bool()> deliveryGate_;
};

}  // namespace orv
