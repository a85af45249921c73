// Shrinking RGBA pixels for thumbnails: each output pixel is the average of the source pixels
// it covers, so fine detail turns into the right colour instead of flickering noise.
#pragma once

#include <cstdint>
#include <vector>

namespace pixels {

// The largest size with the source's shape that fits into maxW x maxH, never larger than the
// source (at least 1 x 1).
void fitSize(int width, int height, int maxW, int maxH, int& outW, int& outH);

// Shrinks width x height RGBA pixels into outW x outH (each no larger than the source).
void shrink(const uint8_t* rgba, int width, int height, int outW, int outH, std::vector<uint8_t>& out);

}  // namespace pixels
