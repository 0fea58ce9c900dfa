/*
 * Turns a screen's request into its dispatched form by copying the base settings one by one,
 * leaving serviceClass and returnClass unset.
 */
#include "app/network/DataCenterRequestEntity.h"

namespace orv {

DataCenterRequestEntity::DataCenterRequestEntity(const BaseRequestEntity& base) {
    setRequestType(base.requestType());
    // Copied as a weak reference, so the dispatched request does not keep its receiver alive.
    setRequestDelegate(base.requestDelegate());
    setRequestSourceType(base.requestSourceType());
    setRequestUrl(base.requestUrl());
    setCachePath(base.cachePath());
    setIsNeedCache(base.isNeedCache() || base.requestSourceType() == 0);
    setUseCookiePersistence(base.useCookiePersistence());
    setRequestMethod(base.requestMethod());
    setIsNeedReCallByGetCacheFailed(base.isNeedReCallByGetCacheFailed());
    setRequestParams(base.requestParams());
}

std::shared_ptr<DataCenterRequestEntity> DataCenterRequestEntity::initWithBaseRequest(const BaseRequestEntity& base) {
    return std::make_shared<DataCenterRequestEntity>(base);
}

}  // namespace orv
