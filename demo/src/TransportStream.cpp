#include "TransportStream.h"

namespace demo::TransportStream {

namespace {

constexpr size_t kPacket = 188;

using Byte = unsigned char;

// A PTS or DTS: 33 bits spread over five bytes, with a 4-bit prefix and three marker bits.
uint64_t readTimestamp(const Byte* p) {
    return (uint64_t{p[0]} >> 1 & 0x07) << 30 | uint64_t{p[1]} << 22 | (uint64_t{p[2]} >> 1) << 15 |
           uint64_t{p[3]} << 7 | uint64_t{p[4]} >> 1;
}

void writeTimestamp(Byte* p, uint64_t value) {
    p[0] = static_cast<Byte>((p[0] & 0xF1) | (value >> 29 & 0x0E));
    p[1] = static_cast<Byte>(value >> 22);
    p[2] = static_cast<Byte>((value >> 14 & 0xFE) | 1);
    p[3] = static_cast<Byte>(value >> 7);
    p[4] = static_cast<Byte>((value << 1 & 0xFE) | 1);
}

// The PCR's 33-bit base; its six reserved bits and 9-bit extension stay as they are.
void shiftPcr(Byte* p, uint64_t ticks) {
    uint64_t base = uint64_t{p[0]} << 25 | uint64_t{p[1]} << 17 | uint64_t{p[2]} << 9 | uint64_t{p[3]} << 1 | p[4] >> 7;
    base = (base + ticks) % kClockWrap;
    p[0] = static_cast<Byte>(base >> 25);
    p[1] = static_cast<Byte>(base >> 17);
    p[2] = static_cast<Byte>(base >> 9);
    p[3] = static_cast<Byte>(base >> 1);
    p[4] = static_cast<Byte>((p[4] & 0x7F) | (base & 1) << 7);
}

// Stream ids whose PES packets have no optional header, so no timestamps: the program stream
// map, padding, private stream 2, ECM, EMM, the directory and DSM-CC.
bool hasOptionalHeader(Byte streamId) {
    switch (streamId) {
    case 0xBC: case 0xBE: case 0xBF: case 0xF0: case 0xF1: case 0xF2: case 0xF8: case 0xFF:
        return false;
    default:
        return streamId >= 0xBD;
    }
}

void shiftPes(Byte* p, size_t size, uint64_t ticks) {
    if (size < 9 || p[0] != 0 || p[1] != 0 || p[2] != 1 || !hasOptionalHeader(p[3])) return;
    unsigned flags = p[7] >> 6;   // 2: PTS, 3: PTS and DTS
    if (flags & 2 && size >= 14) writeTimestamp(p + 9, (readTimestamp(p + 9) + ticks) % kClockWrap);
    if (flags == 3 && size >= 19) writeTimestamp(p + 14, (readTimestamp(p + 14) + ticks) % kClockWrap);
}

}  // namespace

void shiftClocks(std::string& ts, uint64_t ticks) {
    ticks %= kClockWrap;
    for (size_t at = 0; at + kPacket <= ts.size(); at += kPacket) {
        auto* packet = reinterpret_cast<Byte*>(ts.data() + at);
        if (packet[0] != 0x47) continue;
        unsigned pid = (packet[1] & 0x1F) << 8 | packet[2];
        bool unitStart = packet[1] & 0x40;
        unsigned control = packet[3] >> 4 & 0x03;   // 1: payload, 2: adaptation field, 3: both
        size_t payload = 4;
        if (control & 2) {
            size_t length = packet[4];
            if (length > kPacket - 5) continue;
            if (length >= 7 && packet[5] & 0x10) shiftPcr(packet + 6, ticks);
            payload += 1 + length;
        }
        // PID 0 carries the program table, never a PES packet.
        if (control & 1 && unitStart && pid != 0 && payload < kPacket)
            shiftPes(packet + payload, kPacket - payload, ticks);
    }
}

}  // namespace demo::TransportStream
