#pragma once
#include <memory>

#include "app/service/ServiceBase.h"

namespace orv {

// The service of the filter definitions: it builds the definitions record itself and stamps it
// with the media key of the request. Asking, the envelope, the cache and the delivery are the
// base service's.
class FilterService : public ServiceBase {
public:
    static std::shared_ptr<FilterService> defaultService();

    // A FilterDataEntity for a filter answer with a payload; none otherwise, so an answer
    // without "data" leaves the cached definitions as they were.
    RecordPtr createEntityByNetworkEntity(const NetworkEntity& networkInfo) const override;

private:
    FilterService() = default;
};

}  // namespace orv
