/*
 * Computes a thumbnail size that keeps the picture's proportions, then fills it by averaging
 * blocks of source pixels. The size from fitSize is meant to be passed on to shrink, which relies
 * on neither side being larger than the source.
 */
#include "Depends/util/PixelScale.h"

#include <algorithm>
#include <cmath>

namespace pixels {

void fitSize(int width, int height, int maxW, int maxH, int& outW, int& outH) {
    // The 1.0 stops enlargement: 1000 x 500 into 100 x 100 gives min(1, 0.1, 0.2) = 0.1, so 100 x
    // 50. Width and height must not be zero.
    const double scale = std::min({1.0, double(maxW) / width, double(maxH) / height});
    outW = std::max(1, int(std::lround(width * scale)));
    outH = std::max(1, int(std::lround(height * scale)));
}

void shrink(const uint8_t* rgba, int width, int height, int outW, int outH, std::vector<uint8_t>& out) {
    // This overwrites out before rgba is read, so rgba must not point into out.
    out.assign(size_t(outW) * size_t(outH) * 4, 0);
    if (outW == width && outH == height) {
        std::copy(rgba, rgba + out.size(), out.begin());
        return;
    }
    // Column spans are the same for every row; work them out once.
    std::vector<int> x0(static_cast<size_t>(outW)), x1(static_cast<size_t>(outW));
    // Each span ends where the next begins: 5 columns into 2 give [0, 2) and [2, 5).
    for (int x = 0; x < outW; ++x) {
        x0[size_t(x)] = int(int64_t(x) * width / outW);
        x1[size_t(x)] = std::max(x0[size_t(x)] + 1, int(int64_t(x + 1) * width / outW));
    }
    std::vector<uint32_t> sums(size_t(outW) * 4);
    for (int y = 0; y < outH; ++y) {
        const int y0 = int(int64_t(y) * height / outH);
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * height / outH));
        std::fill(sums.begin(), sums.end(), 0u);
        for (int sy = y0; sy < y1; ++sy) {
            const uint8_t* row = rgba + size_t(sy) * size_t(width) * 4;
            for (int x = 0; x < outW; ++x) {
                uint32_t* s = &sums[size_t(x) * 4];
                for (int sx = x0[size_t(x)]; sx < x1[size_t(x)]; ++sx) {
                    const uint8_t* p = row + size_t(sx) * 4;
                    s[0] += p[0];
                    s[1] += p[1];
                    s[2] += p[2];
                    s[3] += p[3];
                }
            }
        }
        uint8_t* dst = out.data() + size_t(y) * size_t(outW) * 4;
        for (int x = 0; x < outW; ++x) {
            // At least 1, because both spans hold at least one pixel; adding n / 2 rounds to
            // nearest.
            const uint32_t n = uint32_t(x1[size_t(x)] - x0[size_t(x)]) * uint32_t(y1 - y0);
            for (int c = 0; c < 4; ++c)
                dst[size_t(x) * 4 + size_t(c)] = uint8_t((sums[size_t(x) * 4 + size_t(c)] + n / 2) / n);
        }
    }
}

}  // namespace pixels
