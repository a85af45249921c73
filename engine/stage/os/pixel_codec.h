// Plain-buffer codecs: zlib compression of byte buffers and PNG encoding of RGBA pixels. They
// touch no engine state (no log, no file search, no reference counting), so they may run on
// any thread; callers hand them their own copies of the pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// Deflates `size` bytes at the fastest level into `out` (replaced). False on failure.
bool compressBytes(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
// Inflates into exactly `expectedSize` bytes; false when the data is broken or has another size.
bool decompressBytes(const uint8_t* data, size_t size, size_t expectedSize, std::vector<uint8_t>& out);
// Encodes width x height RGBA pixels, top row first, as a PNG (straight alpha; premultiplied
// input is divided back first). False on failure.
bool encodePngPixels(const uint8_t* rgba, int width, int height, bool premultiplied,
                     std::vector<uint8_t>& out);

}  // namespace stage
