/*
 * Carries a user's id and name as two optional texts that the shared class declaration binds to
 * keys. A new object has neither, so a missing name can be told from an empty one.
 */
#pragma once
#include <optional>
#include <string>

#include "app/service/EntityBase.h"

namespace orv {

// The signed-in user, as the sign-in file keeps it.
class LoginEntity : public EntityBase {
public:
    LoginEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    const std::optional<std::string>& uid() const { return uid_; }
    void setUid(std::optional<std::string> v) { uid_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }

private:
    std::optional<std::string> uid_;
    std::optional<std::string> name_;
};

}  // namespace orv
