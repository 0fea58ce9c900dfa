/*
 * Maps a page of comments onto its record, renaming three of the answer's keys on the way. The
 * list has its own setter and getter because JSON objects must first become comment records.
 */
#include "app/service/MediaComments.h"

#include "app/service/RecordListValue.h"

namespace orv {

const RecordClass& MediaComments::declaredClass() {
    static const RecordClass& declared =
        RecordClass::declare<MediaComments>("MediaComments", [](RecordClass::Builder<MediaComments>& c) {
            // Archives name the nested records by class: they must be known before a file is read.
            TivoraComment::declaredClass();
            c.property("commentList", PropertyKind::List, &MediaComments::commentListValue,
                       &MediaComments::setCommentList)
                .key("content", "commentList");
            c.text("commentNum", &MediaComments::commentNum_).key("num", "commentNum");
            c.text("commentPageNum", &MediaComments::commentPageNum_).key("totalpage", "commentPageNum");
            c.text("page", &MediaComments::page_);
        });
    return declared;
}

void MediaComments::setCommentList(PropertyValue value) {
    // Replaces the old list even when nothing usable came: [{...}, 5] gives two comments, the
    // second one empty, while [5, {...}] gives none.
    commentList_ = recordsFromValue<TivoraComment>(std::move(value));
}

PropertyValue MediaComments::commentListValue() const { return recordListValue(commentList_); }

}  // namespace orv
