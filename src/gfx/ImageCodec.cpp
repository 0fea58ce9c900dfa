/*
 * Turns PNG and JPEG bytes into images, and images back into such bytes. The leading bytes choose
 * the decoder, and both decoders hold the size in the header against the limits before memory for
 * the pixels is allocated. PNG pixels are decoded by cairo and then copied into a new image; JPEG
 * rows are written straight into one. libjpeg errors jump back to the function that started the
 * work, so the order of its setup steps matters. Failure shows as an empty optional when decoding
 * and as an empty vector when encoding.
 */
#include "gfx/ImageCodec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "gfx/CairoBacking.h"
#include "sys/Files.h"

namespace gfx {

namespace {

// The sides are tested before the product is formed: two 32-bit sides near their maximum would
// overflow even int64_t when multiplied.
bool withinLimits(int64_t w, int64_t h, const DecodeLimits& limits) {
    return w > 0 && h > 0 && w <= limits.maxDimension && h <= limits.maxDimension && w * h <= limits.maxPixels;
}

uint32_t bigEndian32(const uint8_t* p) {
    // Each byte is widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit
    // an int. The bytes 0, 0, 1, 2 give 258.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// ---- PNG: the header is checked here, the pixels come from cairo's libpng reader.

struct ReadCursor {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* c = static_cast<ReadCursor*>(closure);
    // offset never passes the size, so the subtraction can't wrap. A request for more than is left
    // fails whole, with nothing copied.
    if (c->bytes.size() - c->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, c->bytes.data() + c->offset, length);
    c->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The 33 bytes asked for are the signature and the complete IHDR chunk: 8, then 4 + 4 + 13 + 4.
std::optional<Image> decodePng(std::span<const uint8_t> bytes, double scale, const DecodeLimits& limits) {
    // signature (8), IHDR length and type (8), width and height (8)
    if (bytes.size() < 33 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    if (!withinLimits(bigEndian32(bytes.data() + 16), bigEndian32(bytes.data() + 20), limits)) return std::nullopt;
    ReadCursor cursor{bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &cursor);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    // cairo returns files without alpha in another format, such as RGB24, whose top byte is
    // undefined; fromPixels needs real alpha there.
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_t* argb = copyToArgb(s);
        cairo_surface_destroy(s);
        if (!argb) return std::nullopt;
        s = argb;
    }
    // fromPixels copies the rows, so the decoded surface can be destroyed right after.
    Image image = Image::fromPixels(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                                    reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s)), scale,
                                    cairo_image_surface_get_stride(s));
    cairo_surface_destroy(s);
    if (image.isNull()) return std::nullopt;
    return image;
}

// ---- JPEG through libjpeg. Errors longjmp back here; nothing with a destructor lives between
// setjmp and the calls that may jump.

struct JpegError {
    // Must stay the first member: jpegFail casts libjpeg's pointer to mgr back to the whole
    // JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg requires that error_exit never returns to it. The jump makes setjmp return 1 in the
// function that owns the error struct.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Drops warnings and trace messages instead of printing them; a file that causes only warnings
// still decodes.
void jpegQuiet(j_common_ptr, int) {}

// A hostile progressive file can ask for thousands of scans, each a full pass over the image.
constexpr int kMaxScans = 256;
void jpegProgress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->is_decompressor && d->input_scan_number > kMaxScans) jpegFail(info);
}

// Row memory comes from libjpeg's own pool, so an error jump leaves nothing to free but the
// decompressor itself. allocate gives the first row of w x h pixels and the bytes per row.
bool jpegDecodeInto(std::span<const uint8_t> bytes, const DecodeLimits& limits,
                    unsigned char* (*allocate)(void*, int, int, size_t*), void* owner) {
    jpeg_decompress_struct info;
    JpegError error;
    jpeg_progress_mgr progress{};
    // The error handler has to be in place before jpeg_create_decompress, which can already fail.
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegFail;
    error.mgr.emit_message = jpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = 256L * 1024 * 1024;
    // Set only now because jpeg_create_decompress clears the struct, apart from err and
    // client_data. The memory manager used above also exists only after that call.
    progress.progress_monitor = jpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !withinLimits(info.image_width, info.image_height, limits)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg can turn YCCK into CMYK but neither of them into RGB, so these files take the slower
    // path that converts each pixel below.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Colour files come out of libjpeg-turbo as opaque ARGB32 words in the machine's byte
    // order, straight into the image's rows.
    info.out_color_space = cmyk ? JCS_CMYK : std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                          info.output_width * 4, 1)
                              : nullptr;
    size_t stride = 0;
    unsigned char* pixels = allocate(owner, w, h, &stride);
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // output_scanline moves on by the rows actually delivered, which may be fewer than asked for,
    // so each pass works out its position again. An image of 40 rows asks for 16, 16 and 8 at
    // best.
    while (info.output_scanline < info.output_height) {
        unsigned char* first = pixels + static_cast<size_t>(info.output_scanline) * stride;
        if (!cmyk) {
            constexpr JDIMENSION kBatch = 16;
            JSAMPROW rows[kBatch];
            JDIMENSION n = std::min(kBatch, info.output_height - info.output_scanline);
            for (JDIMENSION i = 0; i < n; ++i) rows[i] = first + i * stride;
            jpeg_read_scanlines(&info, rows, n);
            continue;
        }
        jpeg_read_scanlines(&info, cmykRow, 1);
        auto* out = reinterpret_cast<uint32_t*>(first);
        for (int x = 0; x < w; ++x) {
            // Adobe files store CMYK inverted.
            const JSAMPLE* p = cmykRow[0] + x * 4;
            // Inverted, 255 means no ink, so each colour is simply scaled by the black value. The
            // sample 255, 100, 0 with black 128 gives 128, 50, 0, stored as 0xff803200.
            uint32_t r = p[0] * p[3] / 255u, g = p[1] * p[3] / 255u, b = p[2] * p[3] / 255u;
            out[x] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<Image> decodeJpeg(std::span<const uint8_t> bytes, double scale, const DecodeLimits& limits) {
    struct Target {
        Image image;
        double scale;
    } target{{}, scale};
    auto allocate = [](void* owner, int w, int h, size_t* stride) -> unsigned char* {
        auto* t = static_cast<Target*>(owner);
        // An exception passing through jpegDecodeInto would skip its jpeg_destroy_decompress, so
        // running out of memory is reported as a null pointer.
        try {
            t->image = Image::blank(w, h, t->scale);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        if (t->image.isNull()) return nullptr;
        cairo_surface_t* s = t->image.data()->surface;
        cairo_surface_flush(s);
        *stride = static_cast<size_t>(cairo_image_surface_get_stride(s));
        return cairo_image_surface_get_data(s);
    };
    if (!jpegDecodeInto(bytes, limits, allocate, &target) || target.image.isNull()) return std::nullopt;
    // The rows were written behind cairo's back; it must be told before the surface is used for
    // drawing.
    cairo_surface_mark_dirty(target.image.data()->surface);
    return target.image;
}

}  // namespace

ImageFormat ImageCodec::sniff(std::span<const uint8_t> bytes) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png, 8) == 0) return ImageFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

std::optional<Image> ImageCodec::decode(std::span<const uint8_t> bytes, double scale, const DecodeLimits& limits) {
    // Image::blank gives a null image for such a scale, which would make a good file fail to
    // decode.
    if (scale <= 0) scale = 1;
    switch (sniff(bytes)) {
    case ImageFormat::Png: return decodePng(bytes, scale, limits);
    case ImageFormat::Jpeg: return decodeJpeg(bytes, scale, limits);
    case ImageFormat::Unknown: break;
    }
    return std::nullopt;
}

std::optional<Image> ImageCodec::decodeFile(const std::string& path, double scale, const DecodeLimits& limits) {
    auto bytes = sys::Files::read(path);
    if (!bytes) return std::nullopt;
    return decode(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), scale, limits);
}

std::vector<uint8_t> ImageCodec::encodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.isNull()) return out;
    // The output arrives in pieces, so a failure midway may leave part of a file in out.
    if (cairo_surface_write_to_png_stream(image.data()->surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

std::vector<uint8_t> ImageCodec::encodeJpeg(const Image& image, int quality) {
    if (image.isNull()) return {};
    int w = image.pixelWidth(), h = image.pixelHeight();
    cairo_surface_t* s = image.data()->surface;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);

    // The cast makes the whole product size_t; an image near cairo's size limit needs about 3.2
    // billion bytes, beyond an int.
    std::vector<JSAMPLE> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        JSAMPLE* out = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            // JPEG has no alpha. Half-transparent red, 0x80800000, has white 127 and becomes 255,
            // 127, 127. A premultiplied channel is at most its alpha, so the sum stays within 255.
            uint32_t p = in[x], white = 255 - (p >> 24);  // premultiplied over white
            out[x * 3] = static_cast<JSAMPLE>(((p >> 16) & 0xff) + white);
            out[x * 3 + 1] = static_cast<JSAMPLE>(((p >> 8) & 0xff) + white);
            out[x * 3 + 2] = static_cast<JSAMPLE>((p & 0xff) + white);
        }
    }

    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegFail;
    error.mgr.emit_message = jpegQuiet;
    // Starting from null makes jpeg_mem_dest allocate the buffer itself and replace it as the
    // output grows. It comes from malloc and jpeg_destroy_compress doesn't release it, hence the
    // std::free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, or the
    // defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(info.next_scanline) * w * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and size hold their final values only once jpeg_finish_compress has run.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace gfx
