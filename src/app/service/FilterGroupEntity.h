#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/DefaultKeyMappingItem.h"
#include "app/service/EntityBase.h"
#include "app/service/FilterItemEntity.h"
#include "app/service/FilterMappingItemEntity.h"
#include "app/service/OrderDefaultKeyMappingItem.h"

namespace orv {

// One filter group (category, date, region, order, ...): its values, its default and the
// tables by which the defaults follow the chosen order or region. The default key is shared
// state: the order and region rules overwrite it and every later reader sees the new value.
//
// The list setters take the JSON form of an answer or, read back from an archive, a list of
// records; a value of any other kind leaves the field as it was.
class FilterGroupEntity : public EntityBase {
public:
    FilterGroupEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // The key of "sort" under which the group was found.
    const std::optional<std::string>& key() const { return key_; }
    void setKey(std::optional<std::string> v) { key_ = std::move(v); }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> v) { title_ = std::move(v); }
    const std::optional<std::string>& defaultKey() const { return defaultKey_; }
    void setDefaultKey(std::optional<std::string> v) { defaultKey_ = std::move(v); }

    const std::vector<std::shared_ptr<FilterItemEntity>>& list() const { return list_; }
    void setList(PropertyValue value);
    // Region key -> the category values offered for it.
    const std::vector<std::shared_ptr<FilterMappingItemEntity>>& mapping() const { return mapping_; }
    void setMapping(PropertyValue value);
    // Region key -> the default category for it.
    const std::vector<std::shared_ptr<DefaultKeyMappingItem>>& defaultKeyMapping() const { return defaultKeyMapping_; }
    void setDefaultKeyMapping(PropertyValue value);
    // Order key -> the category and date defaults that go with it.
    const std::vector<std::shared_ptr<OrderDefaultKeyMappingItem>>& orderDefaultKeyMapping() const {
        return orderDefaultKeyMapping_;
    }
    void setOrderDefaultKeyMapping(PropertyValue value);

    // The value whose key is the default key; none when no value has it.
    std::shared_ptr<FilterItemEntity> getDefaultItemEntity() const;

private:
    PropertyValue listValue() const;
    PropertyValue mappingValue() const;
    PropertyValue defaultKeyMappingValue() const;
    PropertyValue orderDefaultKeyMappingValue() const;

    std::optional<std::string> key_;
    std::optional<std::string> title_;
    std::optional<std::string> defaultKey_;
    std::vector<std::shared_ptr<FilterItemEntity>> list_;
    std::vector<std::shared_ptr<FilterMappingItemEntity>> mapping_;
    std::vector<std::shared_ptr<DefaultKeyMappingItem>> defaultKeyMapping_;
    std::vector<std::shared_ptr<OrderDefaultKeyMappingItem>> orderDefaultKeyMapping_;
};

}  // namespace orv
