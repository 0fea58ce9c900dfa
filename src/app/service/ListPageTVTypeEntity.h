#pragma once
#include "app/service/ListPageFields.h"

namespace orv {

// The summary of a list page that the library list owner keeps: it reads num and pagenum.
class ListPageTVTypeEntity : public ListPageFields {
public:
    ListPageTVTypeEntity();
    static const RecordClass& declaredClass();
};

}  // namespace orv
