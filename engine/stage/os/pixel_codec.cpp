/*
 * Wraps zlib's one-shot calls and libpng's simplified write API around plain buffers. The
 * compressed bytes do not record their original length, so a caller must keep it for
 * decompressBytes. Each function replaces its output vector and leaves it empty when it returns
 * false.
 */
#include "stage/os/pixel_codec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace stage {

bool compressBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    uLongf bound = compressBound(uLong(size));
    // Sized for the worst case, since compress2 needs the room up front; it then sets bound to the
    // bytes written.
    out.resize(bound);
    if (compress2(out.data(), &bound, data, uLong(size), Z_BEST_SPEED) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(bound);
    out.shrink_to_fit();
    return true;
}

bool decompressBytes(const uint8_t* data, size_t size, size_t expectedSize, std::vector<uint8_t>& out) {
    out.resize(expectedSize);
    uLongf length = uLongf(expectedSize);
    // uncompress fails when the data needs more than expectedSize; the length check catches data
    // that ends short of it.
    if (uncompress(out.data(), &length, data, uLong(size)) != Z_OK || length != expectedSize) {
        out.clear();
        return false;
    }
    return true;
}

bool encodePngPixels(const uint8_t* rgba, int width, int height, bool premultiplied,
                     std::vector<uint8_t>& out) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // PNG stores straight alpha; undo the premultiplication of canvas read-backs. Only pixels
    // neither opaque nor clear change, and a screen frame has none: it is encoded as it is,
    // without a copy of its megabytes.
    bool partlyClear = false;
    for (size_t i = 3; premultiplied && !partlyClear && i < bytes; i += 4)
        partlyClear = rgba[i] != 0 && rgba[i] != 255;
    std::vector<uint8_t> straight;
    const uint8_t* pixels = rgba;
    if (partlyClear) {
        straight.assign(rgba, rgba + bytes);
        for (size_t i = 0; i + 3 < straight.size(); i += 4) {
            const unsigned a = straight[i + 3];
            if (a == 255 || a == 0) continue;
            // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The cap handles a channel above its alpha.
            for (int c = 0; c < 3; ++c)
                straight[i + c] = uint8_t(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
        }
        pixels = straight.data();
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the size needed; the second call writes the PNG.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, nullptr)) return false;
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

}  // namespace stage
