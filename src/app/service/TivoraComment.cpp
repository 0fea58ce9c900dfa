/*
 * Binds the three text fields of a comment to the answer's keys; the static reference makes the
 * declaration run once, on first use.
 */
#include "app/service/TivoraComment.h"

namespace orv {

const RecordClass& TivoraComment::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<TivoraComment>("TivoraComment", [](RecordClass::Builder<TivoraComment>& c) {
            c.text("content", &TivoraComment::content_).key("content");
            c.text("uid", &TivoraComment::uid_).key("uid");
            c.text("uname", &TivoraComment::uname_).key("uname");
        });
    return declared;
}

}  // namespace orv
