/*
 * Holds the update check's result as three optional texts. UpdateService builds one and loads it
 * from the whole answer, and a text that was not set stays none.
 */
#pragma once
#include <optional>
#include <string>

#include "app/service/EntityBase.h"

namespace orv {

// The update check's answer: the newest version, its release notes and its download address.
class UpdateRequestEntity : public EntityBase {
public:
    // The base is constructed before the members below, so it is handed the static declaration,
    // which needs no finished object.
    UpdateRequestEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    const std::optional<std::string>& version() const { return version_; }
    void setVersion(std::optional<std::string> v) { version_ = std::move(v); }
    const std::optional<std::string>& desc() const { return desc_; }
    void setDesc(std::optional<std::string> v) { desc_ = std::move(v); }
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> v) { url_ = std::move(v); }

private:
    std::optional<std::string> version_;
    std::optional<std::string> desc_;
    std::optional<std::string> url_;
};

}  // namespace orv
