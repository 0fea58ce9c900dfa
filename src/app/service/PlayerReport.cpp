/*
 * Turns the player's flags and the main loop's clock into statistics reports. The first reportStat
 * call that gets through sends the first buffer result and later ones send stalls, which also add
 * to running totals. reportStatPlayTime sends those totals with the time played and starts a new
 * span.
 */
#include "app/service/PlayerReport.h"

#include "app/service/TivoraStat.h"
#include "app/utility/Utility_SystemInfo.h"
#include "sys/Clock.h"
#include "sys/RunLoop.h"

namespace orv {

namespace {
constexpr float kNoRate = -1;
constexpr int kVideoKindLive = 3;
const std::string kEmpty;
}  // namespace

PlayerReport::PlayerReport(const std::optional<std::string>& hashId, const std::optional<std::string>& mediaId)
    : reportHashID_(hashId.value_or("")), reportMediaID_(mediaId.value_or("")), beginPlayDate_(now()) {}

double PlayerReport::now() { return sys::RunLoop::main().clock()->now(); }

void PlayerReport::reportStat() {
    // Tested before seeking, so a seek in progress does not hold back the first buffer report.
    if (!isFirstBufferPosted_) {
        privateReportStatFBuffer(kFirstBufferErrorCode_);
        return;
    }
    if (isSeeking_) return;
    // Older systems report a spurious stall right after the first buffer: pass over the first one.
    if (Utility_SystemInfo::systemVersionBelow("5.0") && !isShouldReportStuck_) {
        isShouldReportStuck_ = true;
        return;
    }
    privateReportStatStuck();
}

void PlayerReport::privateReportStatFBuffer(int code) {
    float btm = static_cast<float>((now() - beginPlayDate_) * 1000);
    TivoraStat::reportFBuffer(reportHashID_, kEmpty, isFirstBufferSuc_ ? 0 : code, 0, btm, kNoRate, kEmpty,
                              reportMediaID_, std::string("-1"), kEmpty, kVideoKindLive);
    // Set on failure as well, so each record reports its first buffer once.
    isFirstBufferPosted_ = true;
}

void PlayerReport::privateReportStatStuck() {
    // The player must call reportStat while isBuffering is still set, or the stall is neither sent
    // nor counted.
    if (!isBuffering_) return;
    float d = static_cast<float>(now() - beginStallDate_.value_or(now()));
    totalTimeOfStalls_ += d;
    TivoraStat::reportStuck(reportHashID_, kEmpty, isBufferSuc_ ? 0 : -1, 0, d * 1000, kNoRate, kEmpty);
    totalNumOfStalls_ += 1;
}

void PlayerReport::reportStatPlayTime() {
    double at = now();
    float vtm = static_cast<float>((at - beginPlayDate_) * 1000);
    TivoraStat::reportPlaytm(reportHashID_, 0, 0, vtm, totalNumOfStalls_, totalTimeOfStalls_ * 1000, kEmpty);
    // A reused record must not report the same stalls and idle time again.
    totalNumOfStalls_ = 0;
    totalTimeOfStalls_ = 0;
    // Reuses the instant just reported, so spans neither overlap nor leave a gap: from 0, reports
    // at 10 and 25 send 10000 and 15000.
    beginPlayDate_ = at;
}

}  // namespace orv
