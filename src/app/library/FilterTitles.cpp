/*
 * Names a condition and decides whether it narrows anything. Both functions walk the groups of the
 * definitions, not the condition map, so keys without a group are ignored and titles come in group
 * order.
 */
#include "app/library/FilterTitles.h"

#include "app/service/FilterDataEntity.h"
#include "app/service/FilterGroupEntity.h"
#include "app/service/FilterItemEntity.h"

namespace orv {

namespace {
// Null when the group has no key, the condition has no value for it, or the group does not offer
// that value.
std::shared_ptr<FilterItemEntity> chosenItem(const FilterGroupEntity& group, const FilterDict& condition) {
    if (!group.key()) return nullptr;
    auto value = condition.find(*group.key());
    if (value == condition.end()) return nullptr;
    for (const auto& item : group.list())
        if (item->key() == value->second) return item;
    return nullptr;
}

// The result points into the map and must not outlive the element.
const std::string* optionalAt(const FilterDict& map, const std::optional<std::string>& key) {
    if (!key) return nullptr;
    auto it = map.find(*key);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

bool FilterTitles::isAllValueAreAllOrDefault(const FilterDataEntity& definitions, const FilterDict& condition,
                                             const FilterDict& defaults) {
    for (const auto& group : definitions.contentArray()) {
        if (group->key() == "order") continue;
        const std::string* value = optionalAt(condition, group->key());
        if (!value) continue;
        const std::string* byDefault = optionalAt(defaults, group->key());
        // Keys are compared before titles, so a default with a real title does not count as a
        // choice.
        if (byDefault && *byDefault == *value) continue;
        auto item = chosenItem(*group, condition);
        if (item && item->title() && !isNoRestrictionTitle(*item->title())) return false;
    }
    return true;
}

std::string FilterTitles::filterResultTitle(const FilterDataEntity& definitions, const FilterDict& condition,
                                            const std::optional<std::string>& orderTitle) {
    std::string text;
    for (const auto& group : definitions.contentArray()) {
        auto item = chosenItem(*group, condition);
        if (item && item->title() && !isNoRestrictionTitle(*item->title())) text += *item->title() + "/";
    }
    // Returns before the order is added: an order title alone never makes a title.
    if (text.empty()) return text;
    text.pop_back();
    // A plain substring test: "A/B" with the order title "C" becomes "A/B/C", with "B" it stays
    // unchanged.
    if (orderTitle && text.find(*orderTitle) == std::string::npos) text += "/" + *orderTitle;
    return text;
}

}  // namespace orv
