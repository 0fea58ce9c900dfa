/*
 * Runs the update check on top of ServiceBase: it trims the query, passes the answer through whole
 * and turns it into an UpdateRequestEntity.
 */
#include "app/service/UpdateService.h"

#include "app/network/DataCenterRequestEntity.h"
#include "app/network/NetworkEntity.h"
#include "app/service/UpdateRequestEntity.h"

namespace orv {

std::shared_ptr<UpdateService> UpdateService::defaultService() {
    static std::shared_ptr<UpdateService> shared(new UpdateService());
    return shared;
}

std::string UpdateService::getInfoEntityFormNetWithRequest(const std::shared_ptr<DataCenterRequestEntity>& request) {
    // Bound by reference, so the erasures change the request's own parameters before the base
    // class gets it. A request without parameters goes on unchanged.
    if (auto& params = request->requestParams()) {
        params->erase("ver");
        params->erase("cli");
    }
    return ServiceBase::getInfoEntityFormNetWithRequest(request);
}

std::optional<sys::Json> UpdateService::getReturnStructWithResponseDict(const sys::Json& answer) const {
    return answer;
}

RecordPtr UpdateService::createEntityByNetworkEntity(const NetworkEntity& networkInfo) const {
    // Without an answer there is no record at all, rather than one with three missing texts.
    if (!networkInfo.NReturnStruct()) return nullptr;
    auto record = std::make_shared<UpdateRequestEntity>();
    record->loadFromDic(*networkInfo.NReturnStruct());
    return record;
}

}  // namespace orv
