// Poster and thumbnail bytes as a server could send them, through the PNG and JPEG decoders with
// the size caps: a picture is refused or decoded within its caps, never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small caps keep each run fast; the checks are the same as with the program's own.
    const gfx::DecodeLimits limits{512, 100'000};
    for (double scale : {1.0, 2.0}) {
        auto image = gfx::ImageCodec::decode(std::span(data, size), scale, limits);
        if (!image) continue;
        int width = image->pixelWidth(), height = image->pixelHeight();
        if (width <= 0 || height <= 0 || width > limits.maxDimension || height > limits.maxDimension ||
            static_cast<std::int64_t>(width) * height > limits.maxPixels)
            std::abort();
    }
    return 0;
}
