/*
 * Declares the property tables of two sample records, which EntityBase uses to fill them from JSON
 * and to archive them. Each table is built on the first call of declaredClass and handed to the
 * base by the constructor. Most properties are bound straight to a member, but episodes goes
 * through a getter and a setter, because its vector holds a derived record type and must be
 * converted both ways.
 */
#include "ShowEntity.h"

namespace test {

using orv::PropertyKind;
using orv::PropertyValue;
using orv::RecordClass;

const RecordClass& EpisodeEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<EpisodeEntity>("EpisodeEntity", [](RecordClass::Builder<EpisodeEntity>& c) {
            c.text("name", &EpisodeEntity::name_);
            c.number("size", &EpisodeEntity::size_);
            c.keys({"name", "size"});
        });
    return declared;
}

const RecordClass& ShowEntity::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<ShowEntity>("ShowEntity", [](RecordClass::Builder<ShowEntity>& c) {
            c.text("title", &ShowEntity::title_);
            c.number("count", &ShowEntity::count_);
            c.text("code", &ShowEntity::code_).readOnly();
            c.text("rawText", &ShowEntity::rawText_);
            c.list("tags", &ShowEntity::tags_);
            c.dictionary("info", &ShowEntity::info_);
            c.record("detail", &ShowEntity::detail_);
            c.property("episodes", PropertyKind::List, &ShowEntity::episodesValue, &ShowEntity::setEpisodes);
            c.integer("rank", &ShowEntity::rank_);
            c.flag("live", &ShowEntity::live_);
            // These JSON keys carry the property's own name. The pairs below rename: "list" fills
            // episodes, and title can come from "title" or "name".
            c.keys({"title", "count", "code", "tags", "info", "detail", "rank", "live"});
            c.key("raw", "rawText").key("list", "episodes").key("name", "title");
        });
    return declared;
}

ShowEntity::ShowEntity() : EntityBase(declaredClass()) {
    (*externFieldDict())["page"] = "";
    addMapping<EpisodeEntity>("detail");
}

PropertyValue ShowEntity::episodesValue() const { return orv::RecordList(episodes_.begin(), episodes_.end()); }

// From JSON: one episode per object of the list. From an archive: the restored records.
void ShowEntity::setEpisodes(PropertyValue value) {
    // Clearing first means a new value replaces the old episodes, and a value of any other kind
    // leaves the list empty.
    episodes_.clear();
    if (auto* restored = std::get_if<orv::RecordList>(&value)) {
        // Null entries and records of another class fail the cast and are left out.
        for (const auto& r : *restored)
            if (auto e = std::dynamic_pointer_cast<EpisodeEntity>(r)) episodes_.push_back(e);
    } else if (auto* json = std::get_if<sys::Json>(&value); json && json->is_array()) {
        for (auto& element : *json) {
            auto episode = std::make_shared<EpisodeEntity>();
            episode->loadFromDic(std::move(element));   // the setter owns its value
            episodes_.push_back(episode);
        }
    }
}

}  // namespace test
