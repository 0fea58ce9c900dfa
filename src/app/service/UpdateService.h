#pragma once
#include "app/service/ServiceBase.h"

namespace orv {

// The update check's service: its query drops "cli" and "ver", and its answer is the whole
// JSON object rather than its "data".
class UpdateService : public ServiceBase {
public:
    static std::shared_ptr<UpdateService> defaultService();

    std::string getInfoEntityFormNetWithRequest(const std::shared_ptr<DataCenterRequestEntity>& request) override;
    std::optional<sys::Json> getReturnStructWithResponseDict(const sys::Json& answer) const override;
    RecordPtr createEntityByNetworkEntity(const NetworkEntity& networkInfo) const override;

private:
    UpdateService() = default;
};

}  // namespace orv
