#pragma once
#include <cstdint>
#include <string>

namespace demo {

// The 90 kHz clocks of an MPEG transport stream: the PCR of the adaptation fields and the PTS and
// DTS of the PES headers. They are 33-bit counters that wrap.
namespace TransportStream {

constexpr uint64_t kClockRate = 90000;
constexpr uint64_t kClockWrap = uint64_t{1} << 33;

// Moves every clock of the 188-byte packets in `ts` on by `ticks`, wrapping as the clocks do.
// Anything that is not a whole packet with its sync byte is left as it is.
void shiftClocks(std::string& ts, uint64_t ticks);

}  // namespace TransportStream

}  // namespace demo
