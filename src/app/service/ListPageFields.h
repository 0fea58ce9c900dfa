#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"
#include "app/service/ListPageSportTypeMediaEntity.h"

namespace orv {

// What a list page and the summary kept of it share: the totals, the videos, one key map, and a
// preset "page" in externFieldDict that decoding fills with the request's page.
class ListPageFields : public EntityBase {
public:
    // Total number of matching videos and number of pages, as texts.
    const std::optional<std::string>& num() const { return num_; }
    void setNum(std::optional<std::string> v) { num_ = std::move(v); }
    const std::optional<std::string>& pagenum() const { return pagenum_; }
    void setPagenum(std::optional<std::string> v) { pagenum_ = std::move(v); }

    // In display order; none (empty) for a missing or empty list.
    const std::vector<std::shared_ptr<ListPageSportTypeMediaEntity>>& lists() const { return lists_; }
    // JSON objects become videos; a list of videos is kept; anything else is none.
    void setLists(PropertyValue value);

protected:
    explicit ListPageFields(const RecordClass& declared);

    template <class P>
    static void declareFields(RecordClass::Builder<P>& c) {
        // Archives name the nested records by class: they must be known before a file is read.
        ListPageSportTypeMediaEntity::declaredClass();
        c.text("num", &ListPageFields::num_).key("num");
        c.text("pagenum", &ListPageFields::pagenum_).key("pagenum");
        c.property("lists", PropertyKind::List, &ListPageFields::listsValue, &ListPageFields::setLists).key("lists");
    }

private:
    PropertyValue listsValue() const;

    std::optional<std::string> num_;
    std::optional<std::string> pagenum_;
    std::vector<std::shared_ptr<ListPageSportTypeMediaEntity>> lists_;
};

}  // namespace orv
