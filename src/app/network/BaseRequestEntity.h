#pragma once
#include <memory>
#include <optional>
#include <string>

#include "sys/Json.h"

namespace orv {

class RequestDelegate;

// Query parameters, text -> text (or number), in the order they were added: the URL carries
// them in that order.
using RequestParams = nlohmann::ordered_map<std::string, sys::Json>;

// What a screen asks for. A new record carries the base query parameters ("cli", "ver", "jk").
class BaseRequestEntity {
public:
    static constexpr const char* kClientKind = "iphone";
    static constexpr const char* kClientVersion = "1.0.2";
    static constexpr int kMethodGet = 1;
    static constexpr int kMethodPost = 0;

    BaseRequestEntity();
    virtual ~BaseRequestEntity() = default;

    static std::shared_ptr<RequestParams> baseRequestParameters();

    unsigned requestType() const { return requestType_; }
    void setRequestType(unsigned type) { requestType_ = type; }
    int requestSourceType() const { return requestSourceType_; }
    void setRequestSourceType(int sourceType) { requestSourceType_ = sourceType; }
    const std::weak_ptr<RequestDelegate>& requestDelegate() const { return requestDelegate_; }
    void setRequestDelegate(std::weak_ptr<RequestDelegate> delegate) { requestDelegate_ = std::move(delegate); }
    bool isNeedCache() const { return isNeedCache_; }
    void setIsNeedCache(bool need) { isNeedCache_ = need; }
    bool useCookiePersistence() const { return useCookiePersistence_; }
    void setUseCookiePersistence(bool use) { useCookiePersistence_ = use; }
    bool isNeedReCallByGetCacheFailed() const { return isNeedReCallByGetCacheFailed_; }
    void setIsNeedReCallByGetCacheFailed(bool recall) { isNeedReCallByGetCacheFailed_ = recall; }
    int requestMethod() const { return requestMethod_; }
    void setRequestMethod(int method) { requestMethod_ = method; }
    const std::optional<std::string>& requestUrl() const { return requestUrl_; }
    void setRequestUrl(std::optional<std::string> url) { requestUrl_ = std::move(url); }
    const std::optional<std::string>& cachePath() const { return cachePath_; }
    void setCachePath(std::optional<std::string> path) { cachePath_ = std::move(path); }
    // Shared with the dispatched copy of this request: a change made there is seen here.
    const std::shared_ptr<RequestParams>& requestParams() const { return requestParams_; }
    void setRequestParams(std::shared_ptr<RequestParams> params) { requestParams_ = std::move(params); }

private:
    unsigned requestType_ = 0;
    int requestSourceType_ = 2;
    std::weak_ptr<RequestDelegate> requestDelegate_;
    bool isNeedCache_ = true;
    bool useCookiePersistence_ = true;
    bool isNeedReCallByGetCacheFailed_ = false;
    int requestMethod_ = kMethodGet;
    std::optional<std::string> requestUrl_;
    std::optional<std::string> cachePath_;
    std::shared_ptr<RequestParams> requestParams_;
};

}  // namespace orv
