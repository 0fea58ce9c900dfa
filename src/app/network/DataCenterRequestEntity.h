#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/network/BaseRequestEntity.h"

namespace orv {

// A request after dispatch. The service and the record class of the answer are held as class
// names: returnClass names a record class of the record registry (RecordClass::create), and
// serviceClass a service of the service registry. None until the dispatcher sets them; a
// returnClass of none means no record is built.
class DataCenterRequestEntity : public BaseRequestEntity {
public:
    DataCenterRequestEntity() = default;
    // Copies the request's settings and shares its very parameter dictionary. Source type 0
    // (cache only) always needs the cache file.
    explicit DataCenterRequestEntity(const BaseRequestEntity& base);
    static std::shared_ptr<DataCenterRequestEntity> initWithBaseRequest(const BaseRequestEntity& base);

    const std::optional<std::string>& serviceClass() const { return serviceClass_; }
    void setServiceClass(std::optional<std::string> name) { serviceClass_ = std::move(name); }
    const std::optional<std::string>& returnClass() const { return returnClass_; }
    void setReturnClass(std::optional<std::string> name) { returnClass_ = std::move(name); }

private:
    std::optional<std::string> serviceClass_;
    std::optional<std::string> returnClass_;
};

}  // namespace orv
