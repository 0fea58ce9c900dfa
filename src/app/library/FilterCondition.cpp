#include "app/library/FilterCondition.h"

namespace orv {

FilterCondition& FilterCondition::shareInstance() {
    static FilterCondition* shared = new FilterCondition();   // lives to the end of the process
    return *shared;
}

}  // namespace orv
