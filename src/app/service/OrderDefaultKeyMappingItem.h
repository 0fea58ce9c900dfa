#pragma once
#include <optional>
#include <string>

#include "app/service/EntityBase.h"

namespace orv {

// The category and date defaults that go with one order.
class OrderDefaultKeyMappingItem : public EntityBase {
public:
    OrderDefaultKeyMappingItem() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    // The order key; set by the group after filling.
    const std::optional<std::string>& key() const { return key_; }
    void setKey(std::optional<std::string> v) { key_ = std::move(v); }
    const std::optional<std::string>& cate() const { return cate_; }
    void setCate(std::optional<std::string> v) { cate_ = std::move(v); }
    const std::optional<std::string>& date() const { return date_; }
    void setDate(std::optional<std::string> v) { date_ = std::move(v); }

private:
    std::optional<std::string> key_;
    std::optional<std::string> cate_;
    std::optional<std::string> date_;
};

}  // namespace orv
