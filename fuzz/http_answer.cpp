// An answer as a hostile server could send it: the header lines, the charset it names and a body
// that claims to be gzip. Whatever arrives, inflating stays within its bound and the text is UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sys/HttpCharset.h"
#include "sys/HttpGzip.h"
#include "sys/HttpHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line plays the header block's part, the rest the body.
    size_t split = input.find('\n');
    std::string_view head = split == std::string_view::npos ? input : input.substr(0, split + 1);
    std::string_view body = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    sys::HttpHeaders::parseStatusLine(head);
    auto header = sys::HttpHeaders::parseLine(head);
    std::string charset = sys::HttpHeaders::charsetOf(header ? header->second : std::string(head));

    constexpr size_t bound = 1 << 20;
    std::string bytes(body);
    if (auto inflated = sys::HttpGzip::inflate(body, bound)) {
        if (inflated->size() > bound) std::abort();
        bytes = std::move(*inflated);
    }
    std::string text = sys::HttpCharset::decode(bytes, charset);
    if (!sys::HttpCharset::isValidUtf8(text)) std::abort();
    return 0;
}
