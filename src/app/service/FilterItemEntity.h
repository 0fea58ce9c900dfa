#pragma once
#include <optional>
#include <string>

#include "app/service/EntityBase.h"

namespace orv {

// One value a filter group offers. A key sent as a number is kept as its decimal text, so it
// compares equal to the same text in a filter condition.
class FilterItemEntity : public EntityBase {
public:
    FilterItemEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    const std::optional<std::string>& key() const { return key_; }
    void setKey(std::optional<std::string> v) { key_ = std::move(v); }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> v) { title_ = std::move(v); }

private:
    std::optional<std::string> key_;
    std::optional<std::string> title_;
};

}  // namespace orv
