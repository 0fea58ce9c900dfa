#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"

namespace test {

// A small episode record: what a row record looks like.
class EpisodeEntity : public orv::EntityBase {
public:
    EpisodeEntity() : EntityBase(declaredClass()) {}
    static const orv::RecordClass& declaredClass();

    const std::optional<std::string>& name() const { return name_; }
    const sys::Json& size() const { return size_; }

private:
    std::optional<std::string> name_;
    sys::Json size_;
};

// A record with one property of every kind, declared the way the application's records are:
// a key map with renames, a read-only property, a class map entry, a list setter that builds
// records from JSON objects, a preset externFieldDict key and two scalars.
class ShowEntity : public orv::EntityBase {
public:
    ShowEntity();
    static const orv::RecordClass& declaredClass();

    const std::optional<std::string>& title() const { return title_; }
    const sys::Json& count() const { return count_; }
    const std::optional<std::string>& code() const { return code_; }
    const std::optional<std::string>& rawText() const { return rawText_; }
    const sys::Json& tags() const { return tags_; }
    const sys::Json& info() const { return info_; }
    const std::shared_ptr<EpisodeEntity>& detail() const { return detail_; }
    const std::vector<std::shared_ptr<EpisodeEntity>>& episodes() const { return episodes_; }
    int rank() const { return rank_; }
    bool live() const { return live_; }

    void setTitle(std::string title) { title_ = std::move(title); }
    void setRank(int rank) { rank_ = rank; }
    void setLive(bool live) { live_ = live; }

private:
    orv::PropertyValue episodesValue() const;
    void setEpisodes(orv::PropertyValue value);

    std::optional<std::string> title_;
    sys::Json count_;
    std::optional<std::string> code_;
    std::optional<std::string> rawText_;
    sys::Json tags_;
    sys::Json info_;
    std::shared_ptr<EpisodeEntity> detail_;
    std::vector<std::shared_ptr<EpisodeEntity>> episodes_;
    int rank_ = 0;
    bool live_ = false;
};

}  // namespace test
