/*
 * Stands between a screen and the data centre: it sends requests, remembers the running id for
 * each request type and hands results on. askInfoWithRequestEntity makes this object the request's
 * delegate and keeps the former one as receiver. Results then take one of two ways: RequestFinish
 * passes them on unchanged, while sendInfoToUI condenses them into a reload notice delivered on
 * the main thread. Receivers are held weakly, so results for a vanished screen are dropped.
 */
#include "app/network/DistributeBase.h"

#include <typeinfo>

#include "app/network/BaseRequestEntity.h"
#include "app/network/DisToUIDelegateEntity.h"
#include "app/network/RequestEntity.h"
#include "app/network/UIReloadDataDelegate.h"
#include "app/service/ServiceBase.h"
#include "app/service/TivoraDataCenter.h"
#include "sys/RunLoop.h"

namespace orv {

std::shared_ptr<BaseRequestEntity> DistributeBase::createBaseRequestWithRequestType(
    unsigned requestType, int sourceType, std::weak_ptr<RequestDelegate> delegate) {
    auto request = std::make_shared<BaseRequestEntity>();
    request->setRequestType(requestType);
    request->setRequestSourceType(sourceType);
    request->setRequestDelegate(std::move(delegate));
    return request;
}

DistributeBase::~DistributeBase() {
    // The cancellations' results find this owner gone (its weak references read as none) and
    // are dropped.
    cancelAllRequest();
}

bool DistributeBase::isSubmission(unsigned requestType) {
    return requestType == TivoraDataCenter::kCommentSubmit || requestType == TivoraDataCenter::kVoteSubmit;
}

void DistributeBase::askInfoWithRequestEntity(const std::shared_ptr<BaseRequestEntity>& request) {
    if (!request) return;
    std::weak_ptr<RequestDelegate> self = weak_from_this();
    auto current = request->requestDelegate().lock();
    // A request sent again already has this object as its delegate. Without the test, this object
    // would become its own receiver and RequestFinish would call itself without end.
    if (current.get() != static_cast<RequestDelegate*>(this)) {
        requestDelegate_ = request->requestDelegate();
        request->setRequestDelegate(self);
    }
    auto id = TivoraDataCenter::getDataByRequestEntity(request);
    // With no id there is nothing that could be cancelled later, so nothing is filed.
    if (id) addRequestToDir(*id, request->requestType());
}

void DistributeBase::addRequestToDir(const std::string& requestId, unsigned requestType) {
    if (isSubmission(requestType)) return;   // neither cancelled by a newer one nor by teardown
    // Comes before the new id is filed: a cancellation result that returns through RequestFinish
    // during this call erases the entry for the type, which must not be the new one.
    cancelRequest(requestType);
    requestIDDir_[requestType] = requestId;
}

void DistributeBase::cancelRequest(unsigned requestType) {
    auto it = requestIDDir_.find(requestType);
    if (it == requestIDDir_.end()) return;
    // Copied because erasing destroys the entry, and erased first so that a result coming back
    // during the cancellation finds the map settled.
    std::string id = it->second;
    requestIDDir_.erase(it);
    ServiceBase::cancelRequestByID(id);
}

void DistributeBase::cancelAllRequest() {
    // The loop runs over a local map, since results of the cancellations may erase from
    // requestIDDir_ meanwhile. A moved-from map has no guaranteed content, hence the clear().
    auto filed = std::move(requestIDDir_);
    requestIDDir_.clear();
    for (const auto& [type, id] : filed) ServiceBase::cancelRequestByID(id);
}

void DistributeBase::RequestFinish(std::shared_ptr<RequestEntity> result) {
    if (!result) return;
    requestIDDir_.erase(static_cast<unsigned>(result->RRequestType()));
    if (typeid(*this) != typeid(DistributeBase)) return;   // subclasses pass results on themselves
    if (auto receiver = requestDelegate_.lock()) receiver->RequestFinish(result);
}

void DistributeBase::sendInfoToUI(const std::shared_ptr<RequestEntity>& result) {
    requestIDDir_.erase(static_cast<unsigned>(result->RRequestType()));
    auto reload = std::make_shared<DisToUIDelegateEntity>();
    reload->setDataType(result->RRequestType());
    reload->setReturnType(result->RRequestState());
    reload->setReturnErrorStr(std::string());
    reload->setErrorCode(0);
    reload->setDataSourceType(DisToUIDelegateEntity::kSourceNone);
    switch (result->RRequestState()) {
    case RequestEntity::kStateSuccess:
        reload->setDataSourceType(result->RRequestDesc() == RequestEntity::kFromNet ? DisToUIDelegateEntity::kSourceNetwork
                                                                                     : DisToUIDelegateEntity::kSourceCache);
        // Runs before the screen is told, so whatever it does with the result is done when the
        // reload starts.
        requestSuccessOperation(result);
        break;
    case RequestEntity::kStateFailure:
        if (result->RError()) reload->setReturnErrorStr(result->RError()->description);
        else reload->setReturnErrorStr(std::nullopt);
        break;
    default:
        reload->setReturnErrorStr(std::string(DisToUIDelegateEntity::kCancelledText));
        break;
    }
    // Only spares needless work; refreshData locks the reference again, because the screen can
    // vanish before a posted call runs.
    if (!reloadDelegate_.expired()) MainReloadDataWithType(reload);
}

// Calls the screen directly when already on the main thread, otherwise posts to it. The posted
// call holds this object weakly, so a waiting notice neither keeps it alive nor touches it once it
// is gone.
void DistributeBase::MainReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) {
    if (sys::RunLoop::isMainThread()) {
        refreshData(reload);
        return;
    }
    sys::RunLoop::main().post([weak = weak_from_this(), reload = std::move(reload)] {
        if (auto self = weak.lock()) self->refreshData(reload);
    });
}

void DistributeBase::refreshData(const std::shared_ptr<DisToUIDelegateEntity>& reload) {
    if (auto receiver = reloadDelegate_.lock()) receiver->ReloadDataWithType(reload);
}

void DistributeBase::repeatRequestLatest() {
    // Sends the very same request object again, so its delegate is already this one and the
    // remembered receiver stays.
    if (latestRequestEntity_) askInfoWithRequestEntity(latestRequestEntity_);
}

}  // namespace orv
