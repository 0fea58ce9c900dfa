/*
 * Gives each new request its own parameter dictionary, filled in the order cli, ver, jk, which the
 * query then keeps.
 */
#include "app/network/BaseRequestEntity.h"

namespace orv {

BaseRequestEntity::BaseRequestEntity() : requestParams_(baseRequestParameters()) {}

std::shared_ptr<RequestParams> BaseRequestEntity::baseRequestParameters() {
    auto params = std::make_shared<RequestParams>();
    params->emplace("cli", kClientKind);
    params->emplace("ver", kClientVersion);
    params->emplace("jk", "0");
    return params;
}

}  // namespace orv
