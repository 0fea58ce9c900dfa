/*
 * Checks encoding and decoding of PNG and JPEG by sending a small known picture through the codec
 * and comparing the result, then by feeding it damaged bytes. The good files come from the encoder
 * itself, and the bad ones are made by cutting, altering or resizing those same bytes, so no image
 * files are needed on disk beforehand. A decode that fails yields an empty result, which the tests
 * check as a boolean. PNG must return identical pixels, while JPEG is lossy and is compared with a
 * tolerance.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PixelProbe.h"
#include "support/TestEnvironment.h"
#include "gfx/Canvas.h"
#include "gfx/ImageCodec.h"
#include "gfx/Surface.h"
#include "sys/Files.h"

namespace {

using gfx::Color;
using gfx::ImageCodec;
using gfx::Rect;

// Four flat quadrants and a translucent stripe: easy to check after a round trip.
gfx::Image quadrants(double alphaOfStripe) {
    // Plain numbers here are pixels, unlike the Size form used below, which is in points. At scale
    // 2 the 32 x 32 pixels give a drawing area of 16 x 16 points, so each quadrant is 8 points
    // wide.
    gfx::Surface s(32, 32, 2);
    {
        gfx::Canvas c(s);
        c.fillRect(Rect(0, 0, 8, 8), Color::red());
        c.fillRect(Rect(8, 0, 8, 8), Color{0, 1, 0, 1});
        c.fillRect(Rect(0, 8, 8, 8), Color{0, 0, 1, 1});
        c.fillRect(Rect(8, 8, 8, 8), Color::white());
        // The stripe covers points 7 to 9, which is pixel rows 14 to 17, and so straddles the
        // border between the upper and lower quadrants. With an alpha of 0 it leaves them
        // unchanged.
        c.fillRect(Rect(0, 7, 16, 2), Color::black().withAlpha(alphaOfStripe));
    }
    return s.image();
}

// The span only points into the vector, so the vector must outlive it.
std::span<const uint8_t> bytesOf(const std::vector<uint8_t>& v) { return {v.data(), v.size()}; }

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndTheScaleGiven) {
    gfx::Image image = quadrants(0.0);
    // A translucent stripe survives too (premultiplied values round to a close straight colour).
    gfx::Surface s(gfx::Size{16, 16}, 2);
    {
        gfx::Canvas c(s);
        c.drawImage(image, Rect(0, 0, 16, 16));
        c.fillRect(Rect(0, 0, 16, 2), Color::red().withAlpha(0.5));
    }
    image = s.image();
    auto png = ImageCodec::encodePng(image);
    ASSERT_EQ(ImageCodec::sniff(bytesOf(png)), gfx::ImageFormat::Png);
    // The caller supplies the scale: 32 pixels at scale 2 come back as 16 points.
    auto back = ImageCodec::decode(bytesOf(png), 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 32);
    EXPECT_EQ(back->size(), (gfx::Size{16, 16}));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(back->pixelAt(x, y), image.pixelAt(x, y)) << x << "," << y;
}

TEST(ImageCodec, JpegRoundTripIsCloseAndLaysTranslucencyOverWhite) {
    auto jpeg = ImageCodec::encodeJpeg(quadrants(0.5), 90);
    ASSERT_EQ(ImageCodec::sniff(bytesOf(jpeg)), gfx::ImageFormat::Jpeg);
    auto back = ImageCodec::decode(bytesOf(jpeg));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 32);
    EXPECT_EQ(back->pixelHeight(), 32);
    struct Case {
        int x, y;
        Color color;
    };
    // Coordinates are pixels. The first four lie well inside their quadrants, away from the
    // borders where JPEG smears colours. The last, (24, 16), is in the stripe over the white
    // quadrant, where half-transparent black gives mid gray.
    const Case cases[] = {{3, 3, Color::red()},   {28, 3, Color{0, 1, 0, 1}}, {3, 28, Color{0, 0, 1, 1}},
                          {28, 28, Color::white()}, {24, 16, Color::gray()}};
    for (const auto& c : cases) EXPECT_TRUE(test::near(back->colorAt(c.x, c.y), c.color, 0.1)) << c.x << "," << c.y;
    // A lower quality gives a smaller file.
    EXPECT_LT(ImageCodec::encodeJpeg(quadrants(0.5), 20).size(), jpeg.size());
}

TEST(ImageCodec, DecodeFileReadsFromDisk) {
    std::string path = test::freshFolder("codec") + "/q.png";
    auto png = ImageCodec::encodePng(quadrants(0));
    // Building the string from iterators keeps zero bytes, which a C-string constructor would stop
    // at.
    ASSERT_TRUE(sys::Files::writeAtomically(path, std::string(png.begin(), png.end()), sys::Files::Durability::Cache));
    auto image = ImageCodec::decodeFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 32);
    EXPECT_FALSE(ImageCodec::decodeFile(path + ".missing"));
}

// Overwrites the width and height in the PNG header, which follow the 8-byte signature and the 8
// bytes of chunk length and type. Both are big-endian: 5000 is stored as 00 00 13 88. The vector
// is taken by value, so the caller's copy stays intact, and it must hold at least 24 bytes.
std::vector<uint8_t> withPngSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

// Rewrites the frame size in the first SOF marker of a JPEG.
std::vector<uint8_t> withJpegSize(std::vector<uint8_t> jpeg, uint16_t w, uint16_t h) {
    // Starts after the two-byte start-of-image marker and hops from segment to segment. The bound
    // keeps the reads and writes up to i + 8 inside the vector.
    for (size_t i = 2; i + 9 < jpeg.size();) {
        uint8_t marker = jpeg[i + 1];
        size_t length = (jpeg[i + 2] << 8) | jpeg[i + 3];
        if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2) {
            // After the marker come two length bytes and one precision byte, then the height and
            // the width, in that order.
            jpeg[i + 5] = static_cast<uint8_t>(h >> 8), jpeg[i + 6] = static_cast<uint8_t>(h);
            jpeg[i + 7] = static_cast<uint8_t>(w >> 8), jpeg[i + 8] = static_cast<uint8_t>(w);
            return jpeg;
        }
        // The stored length counts its own two bytes but not the two marker bytes, hence the extra
        // 2. A segment at 2 with length 16 is followed by one at 20.
        i += 2 + length;
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(ImageCodec, HostileAndBrokenInputGivesNone) {
    auto png = ImageCodec::encodePng(quadrants(0));
    auto jpeg = ImageCodec::encodeJpeg(quadrants(0));
    std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<uint8_t> truncatedJpeg(jpeg.begin(), jpeg.begin() + 40);
    std::vector<uint8_t> garbledPng = png;
    // Starting at 40 leaves the signature and the header chunk, which end at byte 33, untouched,
    // so the damage lies in the later chunks.
    for (size_t i = 40; i < garbledPng.size(); i += 7) garbledPng[i] ^= 0x5a;
    std::vector<uint8_t> text{'<', 'h', 't', 'm', 'l', '>'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each size case aims at one limit. 5000 x 10 is just 50,000 pixels, so its width must be what
    // is refused, while 4096 x 4096 comes to 16,777,216 pixels. The huge header has sides whose
    // product does not fit in 32 bits.
    const Case cases[] = {
        {"png wider than the cap", withPngSize(png, 5000, 10)},
        {"png over the pixel cap", withPngSize(png, 4096, 4096)},
        {"png of zero width", withPngSize(png, 0, 32)},
        {"png with a huge header", withPngSize(png, 0x7fffffff, 0x7fffffff)},
        {"jpeg wider than the cap", withJpegSize(jpeg, 60000, 8)},
        {"jpeg over the pixel cap", withJpegSize(jpeg, 4096, 4096)},
        {"truncated png", truncatedPng},
        {"garbled png", garbledPng},
        {"truncated jpeg", truncatedJpeg},
        {"not an image", text},
        {"empty", {}},
    };
    for (const auto& c : cases) EXPECT_FALSE(ImageCodec::decode(bytesOf(c.bytes))) << c.name;

    // The cap is a parameter: a small limit refuses a file the default accepts.
    EXPECT_TRUE(ImageCodec::decode(bytesOf(png)));
    // The picture has 32 x 32 = 1024 pixels. It exceeds both numbers of the first limit, but in
    // the second its sides fit within 64 and just the 1000-pixel total refuses it.
    EXPECT_FALSE(ImageCodec::decode(bytesOf(png), 1, gfx::DecodeLimits{16, 256}));
    EXPECT_FALSE(ImageCodec::decode(bytesOf(jpeg), 1, gfx::DecodeLimits{64, 1000}));
}

TEST(ImageCodec, NullImagesEncodeToNothing) {
    EXPECT_TRUE(ImageCodec::encodePng(gfx::Image()).empty());
    EXPECT_TRUE(ImageCodec::encodeJpeg(gfx::Image()).empty());
    // One zero dimension is enough to make an image null.
    EXPECT_TRUE(gfx::Image::blank(0, 10).isNull());
}

}  // namespace
