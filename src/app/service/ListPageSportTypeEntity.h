#pragma once
#include "app/service/ListPageFields.h"

namespace orv {

// One page of the video library's list. After decoding, externFieldDict holds the request's
// "page" (the page this answer is for), or no "page" when the request had none.
class ListPageSportTypeEntity : public ListPageFields {
public:
    ListPageSportTypeEntity();
    static const RecordClass& declaredClass();
};

}  // namespace orv
