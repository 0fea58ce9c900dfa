#pragma once
#include <memory>
#include <vector>

#include "app/network/RequestDelegate.h"
#include "app/network/RequestEntity.h"

namespace testsupport {

// A screen stand-in that keeps every result it is given.
class ResultSink : public orv::RequestDelegate {
public:
    void RequestFinish(std::shared_ptr<orv::RequestEntity> result) override { results.push_back(std::move(result)); }
    std::vector<std::shared_ptr<orv::RequestEntity>> results;
};

}  // namespace testsupport
