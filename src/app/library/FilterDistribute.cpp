/*
 * Sends kFilterTags requests for a media key and keeps the definitions record taken from the
 * answer. request passes a weak reference to this object, RequestFinish lets the base class handle
 * the answer before sendInfoToUI, and requestSuccessOperation stores the record.
 */
#include "app/library/FilterDistribute.h"

#include "app/network/BaseRequestEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/TivoraDataCenter.h"

namespace orv {

namespace {
// The media keys the list front end takes as "videotype"; any other goes as "type".
bool isVideoType(const std::string& key) {
    return key == "entertainments" || key == "sport" || key == "orvaline" || key == "news";
}
}  // namespace

void FilterDistribute::request(int sourceType, const std::string& filterType) {
    auto request = createBaseRequestWithRequestType(TivoraDataCenter::kFilterTags, sourceType, weak_from_this());
    (*request->requestParams())[isVideoType(filterType) ? "videotype" : "type"] = filterType;
    askInfoWithRequestEntity(request);
}

void FilterDistribute::RequestFinish(std::shared_ptr<RequestEntity> result) {
    if (!result) return;
    DistributeBase::RequestFinish(result);
    sendInfoToUI(result);
}

void FilterDistribute::requestSuccessOperation(const std::shared_ptr<RequestEntity>& result) {
    if (result->RRequestType() != TivoraDataCenter::kFilterTags) return;
    // The cast yields null when the answer carries a record of another class, and that null
    // replaces the record kept before.
    dataEntity_ = std::dynamic_pointer_cast<FilterDataEntity>(result->RReturnObj());
}

}  // namespace orv
