/*
 * Describes a record made of four nested items, one per quality. declaredClass binds each member
 * to its key, and the constructor creates the items and maps the same keys to the item class.
 */
#include "app/service/TivoraMediaMpurlsEntity.h"

namespace orv {

const RecordClass& TivoraMediaMpurlsEntity::declaredClass() {
    static const RecordClass& declared = RecordClass::declare<TivoraMediaMpurlsEntity>(
        "TivoraMediaMpurlsEntity", [](RecordClass::Builder<TivoraMediaMpurlsEntity>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            TivoraMediaMpurlItemEntity::declaredClass();
            c.record("tv", &TivoraMediaMpurlsEntity::tv_).key("tv");
            c.record("dvd", &TivoraMediaMpurlsEntity::dvd_).key("dvd");
            c.record("highdvd", &TivoraMediaMpurlsEntity::highdvd_).key("highdvd");
            c.record("superdvd", &TivoraMediaMpurlsEntity::superdvd_).key("superdvd");
        });
    return declared;
}

// Each quality gets an item of its own, so changing one leaves the others alone.
TivoraMediaMpurlsEntity::TivoraMediaMpurlsEntity()
    : EntityBase(declaredClass()),
      tv_(std::make_shared<TivoraMediaMpurlItemEntity>()),
      dvd_(std::make_shared<TivoraMediaMpurlItemEntity>()),
      highdvd_(std::make_shared<TivoraMediaMpurlItemEntity>()),
      superdvd_(std::make_shared<TivoraMediaMpurlItemEntity>()) {
    // These names must stay equal to the keys in declaredClass; a new quality has to be added in
    // both places.
    for (const char* quality : {"tv", "dvd", "highdvd", "superdvd"}) addMapping<TivoraMediaMpurlItemEntity>(quality);
}

}  // namespace orv
