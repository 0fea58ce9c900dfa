/*
 * Builds a filter definitions record from an answer to a filter request and labels it with the
 * media key found in the request parameters. Other request types and answers without a payload
 * give no record.
 */
#include "app/service/FilterService.h"

#include "app/network/NetworkEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/TivoraDataCenter.h"

namespace orv {

namespace {

std::optional<std::string> parameterText(const RequestParams& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return std::nullopt;
    if (it->second.is_string()) return it->second.get<std::string>();
    if (it->second.is_number()) return EntityBase::decimalText(it->second);
    return std::nullopt;
}

}  // namespace

std::shared_ptr<FilterService> FilterService::defaultService() {
    static std::shared_ptr<FilterService> shared(new FilterService());
    return shared;
}

RecordPtr FilterService::createEntityByNetworkEntity(const NetworkEntity& networkInfo) const {
    if (networkInfo.NRequestEntity()->RRequestType() != TivoraDataCenter::kFilterTags) return nullptr;
    if (!networkInfo.NReturnStruct()) return nullptr;
    const auto& params = networkInfo.NRequestParamDic();
    // The "videotype" parameter counts only when "type" is missing or is neither text nor number;
    // an empty "type" text still wins.
    auto mediaKey = parameterText(params, "type");
    if (!mediaKey) mediaKey = parameterText(params, "videotype");
    auto record = std::make_shared<FilterDataEntity>();
    record->loadFromDic(*networkInfo.NReturnStruct());
    // Done after loading, so the request decides the final value, even when it names no media key.
    record->setFilterType(std::move(mediaKey));
    return record;
}

}  // namespace orv
