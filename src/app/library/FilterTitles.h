#pragma once
#include <optional>
#include <string>

#include "app/library/SharedFilterDict.h"

namespace orv {

class FilterDataEntity;

// The two rules by which the library and its filter panel name a condition. Values titled "全部"
// or "不限" never narrow anything, so they count as defaults and are left out of titles.
class FilterTitles {
public:
    // Whether no group but "order" holds a value that differs from defaults and has a real title.
    // A missing value, or one the group does not offer, counts as default.
    static bool isAllValueAreAllOrDefault(const FilterDataEntity& definitions, const FilterDict& condition,
                                          const FilterDict& defaults);
    // The titles of the chosen values in group order ("order" included), "/" between them, then
    // the order's title unless it occurs already; empty when no value has a real title.
    static std::string filterResultTitle(const FilterDataEntity& definitions, const FilterDict& condition,
                                         const std::optional<std::string>& orderTitle);
    static bool isNoRestrictionTitle(const std::string& title) { return title == "全部" || title == "不限"; }
};

}  // namespace orv
