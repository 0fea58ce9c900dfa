/*
 * Holds one quality's address and its attributes as optional texts, which declaredClass binds to
 * the answer's keys.
 */
#pragma once
#include <optional>
#include <string>

#include "app/service/EntityBase.h"

namespace orv {

// The play address of a video in one quality.
class TivoraMediaMpurlItemEntity : public EntityBase {
public:
    // Hands the class description to the base, which makes sure the class is declared before its
    // first instance exists.
    TivoraMediaMpurlItemEntity() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> v) { url_ = std::move(v); }
    const std::optional<std::string>& bits() const { return bits_; }
    void setBits(std::optional<std::string> v) { bits_ = std::move(v); }
    // Text, not a flag: having a value does not mean true, so callers must look at the content.
    const std::optional<std::string>& isDefault() const { return isDefault_; }
    void setIsDefault(std::optional<std::string> v) { isDefault_ = std::move(v); }
    const std::optional<std::string>& download() const { return download_; }
    void setDownload(std::optional<std::string> v) { download_ = std::move(v); }

private:
    std::optional<std::string> url_;
    std::optional<std::string> bits_;
    std::optional<std::string> isDefault_;
    std::optional<std::string> download_;
};

}  // namespace orv
