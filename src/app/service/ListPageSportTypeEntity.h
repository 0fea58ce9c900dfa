#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/service/EntityBase.h"
#include "app/service/ListPageSportTypeMediaEntity.h"

namespace orv {

// One page of the video library's list. After decoding, externFieldDict holds the request's
// "page" (the page this answer is for), or no "page" when the request had none.
class ListPageSportTypeEntity : public EntityBase {
public:
    ListPageSportTypeEntity();
    static const RecordClass& declaredClass();

    // Total number of matching videos and number of pages, as texts.
    const std::optional<std::string>& num() const { return num_; }
    void setNum(std::optional<std::string> v) { num_ = std::move(v); }
    const std::optional<std::string>& pagenum() const { return pagenum_; }
    void setPagenum(std::optional<std::string> v) { pagenum_ = std::move(v); }

    // In display order; none (empty) for a missing or empty list.
    const std::vector<std::shared_ptr<ListPageSportTypeMediaEntity>>& lists() const { return lists_; }
    // JSON objects become videos; a list of videos is kept; anything else is none.
    void setLists(PropertyValue value);

private:
    PropertyValue listsValue() const;

    std::optional<std::string> num_;
    std::optional<std::string> pagenum_;
    std::vector<std::shared_ptr<ListPageSportTypeMediaEntity>> lists_;
};

}  // namespace orv
