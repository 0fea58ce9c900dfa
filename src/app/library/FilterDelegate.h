#pragma once
#include <optional>
#include <string>

#include "app/library/SharedFilterDict.h"

namespace orv {

// What the filter panel tells its host, and asks of it. Every operation is optional.
class FilterDelegate {
public:
    virtual ~FilterDelegate() = default;
    // A value was tapped; the panel's condition map itself, which later taps keep changing.
    virtual void filterChanged(const SharedFilterDict& condition) { (void)condition; }
    // The panel closed after taps: the recorded title, or none for an all-default condition.
    virtual void filterFinished(const std::optional<std::string>& title) { (void)title; }
    // The key and the title of the order in force in the host.
    virtual std::optional<std::string> englishCodeToOrder() { return std::nullopt; }
    virtual std::optional<std::string> chineseStringToOrder() { return std::nullopt; }
};

}  // namespace orv
