#pragma once
#include <memory>

#include "app/service/FilterDataEntity.h"

namespace orv {

// A filter condition that several owners hold at once: the list owner, the current condition and
// the history entries hand the map object itself around, so a change made through one is seen by
// the others. Keys are kept sorted.
using FilterDict = FilterDataEntity::FilterDict;
using SharedFilterDict = std::shared_ptr<FilterDict>;

}  // namespace orv
