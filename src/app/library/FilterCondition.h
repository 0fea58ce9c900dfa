#pragma once
#include <memory>

#include "app/library/SharedFilterDict.h"

namespace orv {

// The condition the video list was last asked with, for the whole process. It keeps the very map
// it is given, so later changes by the giver show through it. Main thread only.
class FilterCondition {
public:
    static FilterCondition& shareInstance();

    // None after the library screen went away; an empty map before anything was set.
    const SharedFilterDict& filterDic() const { return filterDic_; }
    void setFilterDic(SharedFilterDict condition) { filterDic_ = std::move(condition); }

private:
    SharedFilterDict filterDic_ = std::make_shared<FilterDict>();
};

}  // namespace orv
