#include "app/live/ProgrammeRefresh.h"

#include <algorithm>

#include "app/network/BaseRequestEntity.h"
#include "app/network/DistributeBase.h"
#include "app/service/ChannelEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "sys/Dates.h"
#include "sys/Timer.h"

namespace orv {

void ProgrammeRefresh::askProgrammes(std::shared_ptr<DistributeBase>& owner, int sourceType,
                                     const std::shared_ptr<ChannelEntity>& channel,
                                     std::weak_ptr<RequestDelegate> delegate) {
    if (!owner) owner = std::make_shared<DistributeBase>();
    auto request = DistributeBase::createBaseRequestWithRequestType(TivoraDataCenter::kProgrammes, sourceType,
                                                                    std::move(delegate));
    if (channel) (*request->requestParams())["ch_id"] = channel->cid().value_or("");
    owner->askInfoWithRequestEntity(request);
}

double ProgrammeRefresh::interval(const std::optional<std::string>& currentStart,
                                  const std::optional<std::string>& nextStart) {
    auto current = currentStart ? sys::Dates::parse(*currentStart, kTimePattern) : std::nullopt;
    auto next = nextStart ? sys::Dates::parse(*nextStart, kTimePattern) : std::nullopt;
    if (!current || !next) return kFloorSeconds;
    double length = *next - *current;
    double untilNext = *next - sys::Dates::now();
    // A device clock that is behind or ahead of the server's puts "now" outside the programme:
    // then only the programme's length is to be trusted.
    double seconds = untilNext > 0 && untilNext <= length ? untilNext : length;
    return std::max(seconds, kFloorSeconds);
}

void ProgrammeRefresh::arm(std::shared_ptr<sys::Timer>& timer, double seconds, std::function<void()> fire) {
    if (timer) timer->invalidate();
    timer = sys::Timer::scheduled(seconds, false, std::move(fire));
}

}  // namespace orv
