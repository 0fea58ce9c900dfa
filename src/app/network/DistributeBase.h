#pragma once
#include <map>
#include <memory>
#include <string>

#include "app/network/RequestDelegate.h"

namespace orv {

class BaseRequestEntity;
class DisToUIDelegateEntity;
class UIReloadDataDelegate;

// A screen's request owner: its only door to the request road. Keeps at most one network
// request in flight per request type (a newer one cancels the older), receives every result
// first and passes it on. Main thread only. Owners are made with std::make_shared.
class DistributeBase : public RequestDelegate, public std::enable_shared_from_this<DistributeBase> {
public:
    static std::shared_ptr<BaseRequestEntity> createBaseRequestWithRequestType(
        unsigned requestType, int sourceType, std::weak_ptr<RequestDelegate> delegate);

    DistributeBase() = default;
    ~DistributeBase() override;

    // Virtual so a test can stand in for the road and see what a screen asks for.
    virtual void askInfoWithRequestEntity(const std::shared_ptr<BaseRequestEntity>& request);
    void RequestFinish(std::shared_ptr<RequestEntity> result) override;
    virtual void requestSuccessOperation(const std::shared_ptr<RequestEntity>& result) {}
    void sendInfoToUI(const std::shared_ptr<RequestEntity>& result);
    void MainReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload);
    void refreshData(const std::shared_ptr<DisToUIDelegateEntity>& reload);

    void cancelRequest(unsigned requestType);
    void cancelAllRequest();
    void addRequestToDir(const std::string& requestId, unsigned requestType);
    void repeatRequestLatest();

    const std::weak_ptr<RequestDelegate>& requestDelegate() const { return requestDelegate_; }
    void setRequestDelegate(std::weak_ptr<RequestDelegate> delegate) { requestDelegate_ = std::move(delegate); }
    const std::weak_ptr<UIReloadDataDelegate>& reloadDelegate() const { return reloadDelegate_; }
    void setReloadDelegate(std::weak_ptr<UIReloadDataDelegate> delegate) { reloadDelegate_ = std::move(delegate); }
    const std::map<unsigned, std::string>& requestIDDir() const { return requestIDDir_; }
    const std::shared_ptr<BaseRequestEntity>& latestRequestEntity() const { return latestRequestEntity_; }
    void setLatestRequestEntity(std::shared_ptr<BaseRequestEntity> request) { latestRequestEntity_ = std::move(request); }

    // Comment and vote submissions are never cancelled: the screen shows them already.
    static bool isSubmission(unsigned requestType);

private:
    std::weak_ptr<RequestDelegate> requestDelegate_;
    std::weak_ptr<UIReloadDataDelegate> reloadDelegate_;
    std::map<unsigned, std::string> requestIDDir_;
    std::shared_ptr<BaseRequestEntity> latestRequestEntity_;
};

}  // namespace orv
