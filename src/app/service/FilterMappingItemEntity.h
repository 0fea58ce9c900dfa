#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"
#include "app/service/FilterItemEntity.h"

namespace orv {

// The category values offered for one region. Filled by its group, not from JSON.
class FilterMappingItemEntity : public EntityBase {
public:
    FilterMappingItemEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // The region key.
    const std::optional<std::string>& key() const { return key_; }
    void setKey(std::optional<std::string> v) { key_ = std::move(v); }
    const std::vector<std::shared_ptr<FilterItemEntity>>& list() const { return list_; }
    void setList(std::vector<std::shared_ptr<FilterItemEntity>> v) { list_ = std::move(v); }

private:
    std::optional<std::string> key_;
    std::vector<std::shared_ptr<FilterItemEntity>> list_;
};

}  // namespace orv
