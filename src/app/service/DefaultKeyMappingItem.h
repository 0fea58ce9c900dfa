#pragma once
#include <optional>
#include <string>

#include "app/service/EntityBase.h"

namespace orv {

// The default category of one region. Filled by its group, not from JSON.
class DefaultKeyMappingItem : public EntityBase {
public:
    DefaultKeyMappingItem() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // The region key.
    const std::optional<std::string>& defaultKeyName() const { return defaultKeyName_; }
    void setDefaultKeyName(std::optional<std::string> v) { defaultKeyName_ = std::move(v); }
    // The category key that becomes the default for that region.
    const std::optional<std::string>& defaultKeyValue() const { return defaultKeyValue_; }
    void setDefaultKeyValue(std::optional<std::string> v) { defaultKeyValue_ = std::move(v); }

private:
    std::optional<std::string> defaultKeyName_;
    std::optional<std::string> defaultKeyValue_;
};

}  // namespace orv
