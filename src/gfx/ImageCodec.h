#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gfx/Image.h"

namespace gfx {

// Images bigger than this are refused before any pixel memory is taken.
struct DecodeLimits {
    int maxDimension = 4096;
    int64_t maxPixels = 16'000'000;
};

enum class ImageFormat { Unknown, Png, Jpeg };

// PNG and JPEG in and out. Decoding never throws and never trusts the header: a corrupt,
// truncated or oversized file gives none.
class ImageCodec {
public:
    static ImageFormat sniff(std::span<const uint8_t> bytes);
    static std::optional<Image> decode(std::span<const uint8_t> bytes, double scale = 1,
                                       const DecodeLimits& limits = {});
    static std::optional<Image> decodeFile(const std::string& path, double scale = 1,
                                           const DecodeLimits& limits = {});

    // Empty on failure. JPEG has no alpha: translucent pixels are laid over white.
    static std::vector<uint8_t> encodePng(const Image& image);
    static std::vector<uint8_t> encodeJpeg(const Image& image, int quality = 80);
};

}  // namespace gfx
