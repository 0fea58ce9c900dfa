// A whole answer body through the service's end of a network request: the envelope check, the
// payload and the record decoding of every answer class.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/network/NetworkEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/AnswerRecords.h"
#include "app/service/ServiceBase.h"
#include "app/service/UpdateService.h"
#include "sys/RunLoop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orv;
    // Evaluated on the first input only: the comma expression calls RunLoop::main() for its effect
    // and keeps just true.
    static bool ready = (sys::RunLoop::main(), true);
    (void)ready;
    if (size == 0) return 0;
    const std::optional<std::string> classes[] = {AnswerRecords::comments(),   AnswerRecords::votes(),
                                                  AnswerRecords::channels(),   AnswerRecords::programmes(),
                                                  AnswerRecords::videoListPage(), std::nullopt};
    // One byte steers the run: modulo 6 it picks the class, and its top bit the service. 0x83 is
    // 131, so it picks index 5, no class, and UpdateService.
    uint8_t pick = data[0];
    auto exchange = std::make_shared<NetworkEntity>();
    exchange->setReturnClass(classes[pick % std::size(classes)]);
    exchange->NRequestParamDic()["page"] = "2";
    // The size check above keeps size - 1 from wrapping; a single byte gives an empty body.
    exchange->setNResponseString(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    // Set before NetworkReturn, in the order AsynNetwork::end uses for a finished request.
    exchange->NRequestEntity()->setRRequestState(RequestEntity::kStateSuccess);
    if (pick & 0x80) UpdateService::defaultService()->NetworkReturn(exchange);
    else ServiceBase::defaultService()->NetworkReturn(exchange);
    auto result = exchange->NRequestEntity();
    // The archive's result is dropped, since only running the writer over the decoded record
    // matters here.
    if (result->RRequestState() == RequestEntity::kStateSuccess && result->RReturnObj())
        (void)EntityBase::archive(result->RReturnObj());
    return 0;
}
