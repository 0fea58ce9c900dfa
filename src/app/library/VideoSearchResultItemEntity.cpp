/*
 * Describes the entity's fields to the record system, so that they can be reached by key. The
 * constructor passes this description to EntityBase, which means the class is declared before its
 * first instance is complete.
 */
#include "app/library/VideoSearchResultItemEntity.h"

namespace orv {

const RecordClass& VideoSearchResultItemEntity::declaredClass() {
    using V = VideoSearchResultItemEntity;
    static const RecordClass& declared =
        RecordClass::declare<V>("VideoSearchResultItemEntity", [](RecordClass::Builder<V>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            TivoraMediaMpurlsEntity::declaredClass();
            c.text("mid", &V::mid_);
            c.text("pic", &V::pic_);
            c.text("name", &V::name_);
            c.text("rdate", &V::rdate_);
            c.text("timelength", &V::timelength_);
            c.text("playnum", &V::playnum_);
            c.text("purl", &V::purl_);
            c.text("mpurl", &V::mpurl_);
            c.record("mpurls", &V::mpurls_);
            // The same nine names as registered above; a new field has to be added in both places.
            c.keys({"mid", "pic", "name", "rdate", "timelength", "playnum", "purl", "mpurl", "mpurls"});
        });
    return declared;
}

VideoSearchResultItemEntity::VideoSearchResultItemEntity() : EntityBase(declaredClass()) {
    // Ties the nested record's key to its concrete type.
    addMapping<TivoraMediaMpurlsEntity>("mpurls");
}

}  // namespace orv
