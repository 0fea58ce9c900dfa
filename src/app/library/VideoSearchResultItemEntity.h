/*
 * Holds one video as eight optional texts and one shared nested record. Numbers stay text here,
 * and VideoSearchResultCell parses them when it fills a row.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/service/EntityBase.h"
#include "app/service/TivoraMediaMpurlsEntity.h"

namespace orv {

// What one library row shows, filled field by field from a video of the list.
class VideoSearchResultItemEntity : public EntityBase {
public:
    using Text = std::optional<std::string>;
    VideoSearchResultItemEntity();
    static const RecordClass& declaredClass();

    const Text& mid() const { return mid_; }
    void setMid(Text v) { mid_ = std::move(v); }
    const Text& pic() const { return pic_; }
    void setPic(Text v) { pic_ = std::move(v); }
    const Text& name() const { return name_; }
    void setName(Text v) { name_ = std::move(v); }
    const Text& rdate() const { return rdate_; }
    void setRdate(Text v) { rdate_ = std::move(v); }
    // Seconds, as text.
    const Text& timelength() const { return timelength_; }
    void setTimelength(Text v) { timelength_ = std::move(v); }
    // The row shows this text as it is, but only if its leading integer is above zero.
    const Text& playnum() const { return playnum_; }
    void setPlaynum(Text v) { playnum_ = std::move(v); }
    const Text& purl() const { return purl_; }
    void setPurl(Text v) { purl_ = std::move(v); }
    const Text& mpurl() const { return mpurl_; }
    void setMpurl(Text v) { mpurl_ = std::move(v); }
    // Null until set; the record is shared with whoever else holds the pointer, not copied.
    const std::shared_ptr<TivoraMediaMpurlsEntity>& mpurls() const { return mpurls_; }
    void setMpurls(std::shared_ptr<TivoraMediaMpurlsEntity> v) { mpurls_ = std::move(v); }

private:
    // An unset text is nullopt, which stays distinct from an empty string; readers choose their
    // own fallback, as the cell does with value_or("").
    Text mid_, pic_, name_, rdate_, timelength_, playnum_, purl_, mpurl_;
    std::shared_ptr<TivoraMediaMpurlsEntity> mpurls_;
};

}  // namespace orv
