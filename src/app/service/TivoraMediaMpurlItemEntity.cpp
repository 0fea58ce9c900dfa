/*
 * Binds the item's four text fields to the keys of the answer, once, on first use.
 */
#include "app/service/TivoraMediaMpurlItemEntity.h"

namespace orv {

const RecordClass& TivoraMediaMpurlItemEntity::declaredClass() {
    static const RecordClass& declared = RecordClass::declare<TivoraMediaMpurlItemEntity>(
        "TivoraMediaMpurlItemEntity", [](RecordClass::Builder<TivoraMediaMpurlItemEntity>& c) {
            c.text("url", &TivoraMediaMpurlItemEntity::url_).key("url");
            c.text("bits", &TivoraMediaMpurlItemEntity::bits_).key("bits");
            // This field is bound to two key names, "default" and "isDefault"; the member cannot
            // be called default, a C++ keyword.
            c.text("isDefault", &TivoraMediaMpurlItemEntity::isDefault_).key("default", "isDefault");
            c.text("download", &TivoraMediaMpurlItemEntity::download_).key("download");
        });
    return declared;
}

}  // namespace orv
