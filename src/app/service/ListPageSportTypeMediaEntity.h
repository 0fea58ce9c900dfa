/*
 * Holds one video as optional texts plus one shared nested record. The declaration binds the
 * private members by pointer, so a property set through the record class writes them directly and
 * bypasses the public setters.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/service/EntityBase.h"
#include "app/service/TivoraMediaMpurlsEntity.h"

namespace orv {

// One video of a library list page.
class ListPageSportTypeMediaEntity : public EntityBase {
public:
    // Must stay callable without arguments, since the registry's factory makes records with it.
    ListPageSportTypeMediaEntity();
    static const RecordClass& declaredClass();

    using Text = std::optional<std::string>;
    // Empty when the property was never set or was reset by none.
    const Text& name() const { return name_; }
    void setName(Text v) { name_ = std::move(v); }
    const Text& pic() const { return pic_; }
    void setPic(Text v) { pic_ = std::move(v); }
    const Text& mid() const { return mid_; }
    void setMid(Text v) { mid_ = std::move(v); }
    const Text& timelen() const { return timelen_; }
    void setTimelen(Text v) { timelen_ = std::move(v); }
    const Text& vinf() const { return vinf_; }
    void setVinf(Text v) { vinf_ = std::move(v); }
    const Text& tinf() const { return tinf_; }
    void setTinf(Text v) { tinf_ = std::move(v); }
    const Text& purl() const { return purl_; }
    void setPurl(Text v) { purl_ = std::move(v); }
    // The play-URL document fetched when the video is played.
    const Text& mpurl() const { return mpurl_; }
    void setMpurl(Text v) { mpurl_ = std::move(v); }
    // Seconds, as text.
    const Text& timelength() const { return timelength_; }
    void setTimelength(Text v) { timelength_ = std::move(v); }
    // None when the answer had no "mpurls" object.
    const std::shared_ptr<TivoraMediaMpurlsEntity>& mpurls() const { return mpurls_; }
    // Shares ownership with the caller, so a later change to that record shows here too; null
    // reads as unset.
    void setMpurls(std::shared_ptr<TivoraMediaMpurlsEntity> v) { mpurls_ = std::move(v); }
    const Text& title() const { return title_; }
    void setTitle(Text v) { title_ = std::move(v); }
    const Text& playnum() const { return playnum_; }
    void setPlaynum(Text v) { playnum_ = std::move(v); }
    const Text& rtime() const { return rtime_; }
    void setRtime(Text v) { rtime_ = std::move(v); }
    const Text& now() const { return now_; }
    void setNow(Text v) { now_ = std::move(v); }

private:
    // The declared setters take only a string or none and leave the member as it was for any other
    // kind, so a reader wanting a number must parse the text.
    Text name_, pic_, mid_, timelen_, vinf_, tinf_, purl_, mpurl_, timelength_;
    std::shared_ptr<TivoraMediaMpurlsEntity> mpurls_;
    Text title_, playnum_, rtime_, now_;
};

}  // namespace orv
