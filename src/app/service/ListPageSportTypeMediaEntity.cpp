/*
 * Declares the properties of a video record and the JSON keys that fill them. The constructor
 * hands that declaration to the base and ties "mpurls" to its nested record class.
 */
#include "app/service/ListPageSportTypeMediaEntity.h"

namespace orv {

const RecordClass& ListPageSportTypeMediaEntity::declaredClass() {
    using M = ListPageSportTypeMediaEntity;
    static const RecordClass& declared =
        RecordClass::declare<M>("ListPageSportTypeMediaEntity", [](RecordClass::Builder<M>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            TivoraMediaMpurlsEntity::declaredClass();
            c.text("name", &M::name_);
            c.text("pic", &M::pic_);
            c.text("mid", &M::mid_);
            c.text("timelen", &M::timelen_);
            c.text("vinf", &M::vinf_);
            c.text("tinf", &M::tinf_);
            c.text("purl", &M::purl_);
            c.text("mpurl", &M::mpurl_);
            c.text("timelength", &M::timelength_);
            // The setter this creates ignores a record of another class and keeps the old one;
            // none clears the member.
            c.record("mpurls", &M::mpurls_);
            c.text("title", &M::title_);
            c.text("playnum", &M::playnum_);
            c.text("rtime", &M::rtime_);
            c.text("now", &M::now_);
            // Adding a property above does not map it: its JSON key needs an entry here too.
            c.keys({"name", "pic", "mid", "timelen", "vinf", "tinf", "purl", "mpurl", "timelength", "mpurls", "title",
                    "playnum", "rtime", "now"});
        });
    return declared;
}

ListPageSportTypeMediaEntity::ListPageSportTypeMediaEntity() : EntityBase(declaredClass()) {
    addMapping<TivoraMediaMpurlsEntity>("mpurls");
}

}  // namespace orv
