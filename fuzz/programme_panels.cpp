// A programme answer's payload, as decoded records, through the cover's and the radio panel's
// answer handling: titles, lines and the start times they parse for the refresh.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/live/CoverView.h"
#include "app/live/RadioView.h"
#include "app/network/DataCenterRequestEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/ChannelItemEntity.h"
#include "sys/Json.h"
#include "sys/RunLoop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orv;
    static auto cover = CoverView::init();
    static auto panel = RadioView::init();
    auto json = sys::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) return 0;
    auto record = std::make_shared<ChannelItemEntity>();
    record->loadFromDic(*json);
    auto result = std::make_shared<RequestEntity>();
    result->setRRequestType(4);
    result->setRUserInfo(std::make_shared<DataCenterRequestEntity>());
    result->setRReturnObj(record);
    cover->RequestFinish(result);
    panel->RequestFinish(result);
    sys::RunLoop::main().runUntilIdle();
    return 0;
}
