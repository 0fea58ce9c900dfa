/*
 * Inflates gzip data in memory through zlib, in 64 KB steps, under a hard bound on the size of the
 * result.
 */
#include "sys/HttpGzip.h"

#include <zlib.h>

namespace sys {

std::optional<std::string> HttpGzip::inflate(std::string_view data, size_t maxBytes, Failure* failure) {
    auto fail = [&](Failure why) -> std::optional<std::string> {
        if (failure) *failure = why;
        return std::nullopt;
    };
    if (failure) *failure = Failure::None;
    z_stream zs{};
    // Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer, so plain zlib data fails
    // the header check.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return fail(Failure::Corrupt);
    std::string out;
    char buffer[64 * 1024];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (true) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof buffer - zs.avail_out;
        // Tested before appending, so out never grows past maxBytes; landing exactly on the bound
        // still passes.
        if (out.size() + produced > maxBytes) {
            inflateEnd(&zs);
            return fail(Failure::TooLarge);
        }
        out.append(buffer, produced);
        if (rc == Z_STREAM_END) {
            // Servers may send several members back to back; anything else after the end is junk.
            if (zs.avail_in == 0) break;
            // The bytes left over must begin another gzip member. If they don't, a later round
            // fails and the output so far is dropped.
            if (inflateReset(&zs) != Z_OK) break;
            continue;
        }
        // No progress and no input left means the stream stopped before its end. Empty data lands
        // here in the first round.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            inflateEnd(&zs);
            return fail(Failure::Truncated);
        }
        if (rc != Z_OK) {
            inflateEnd(&zs);
            return fail(Failure::Corrupt);
        }
    }
    inflateEnd(&zs);
    return out;
}

}  // namespace sys
