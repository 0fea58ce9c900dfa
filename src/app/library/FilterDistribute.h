#pragma once
#include <memory>
#include <string>

#include "app/network/DistributeBase.h"

namespace orv {

class FilterDataEntity;

// The filter panel's request owner: asks for the filter definitions of a media key and keeps the
// record of the last successful answer. Main thread only; made with std::make_shared.
class FilterDistribute : public DistributeBase {
public:
    void request(int sourceType, const std::string& filterType);
    const std::shared_ptr<FilterDataEntity>& dataEntity() const { return dataEntity_; }

    void RequestFinish(std::shared_ptr<RequestEntity> result) override;
    void requestSuccessOperation(const std::shared_ptr<RequestEntity>& result) override;

private:
    std::shared_ptr<FilterDataEntity> dataEntity_;
};

}  // namespace orv
