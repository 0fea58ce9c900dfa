/*
 * Packs a body as gzip in a single pass and decides from an Accept-Encoding value whether a client
 * takes it. Both functions depend on their arguments alone.
 */
#include "Gzip.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>

namespace demo {

std::string Gzip::compress(std::string_view data) {
    z_stream stream{};
    // 15 window bits plus 16 asks zlib for the gzip header and trailer instead of the zlib ones.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can end the stream
    // without a loop that grows the buffer.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // An empty string signals failure. It cannot be mistaken for a result, since even empty input
    // yields a gzip header and trailer.
    return result == Z_STREAM_END ? out : std::string();
}

bool Gzip::accepted(std::string_view header) {
    size_t start = 0;
    while (start <= header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = header.substr(start, end - start);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        size_t semicolon = item.find(';');
        std::string_view coding = item.substr(0, semicolon);
        while (!coding.empty() && std::isspace(static_cast<unsigned char>(coding.back()))) coding.remove_suffix(1);
        // The first entry that names one of these decides: "br, gzip;q=0.5" passes over br and
        // accepts at 0.5, while "gzip;q=0" refuses.
        if (coding == "gzip" || coding == "x-gzip" || coding == "*") {
            if (semicolon == std::string_view::npos) return true;
            std::string_view params = item.substr(semicolon + 1);
            size_t q = params.find("q=");
            if (q == std::string_view::npos) return true;
            std::string value(params.substr(q + 2));
            return std::strtod(value.c_str(), nullptr) > 0.0;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace demo
