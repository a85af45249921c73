#include "stage/renderer/texel_box.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace stage {

namespace {

uint32_t pixel(const uint8_t* rgba, int width, int x, int y) {
    uint32_t p;
    std::memcpy(&p, rgba + (size_t(y) * size_t(width) + size_t(x)) * 4, 4);
    return p;
}

bool rowIsClear(const uint8_t* rgba, int width, int y) {
    for (int x = 0; x < width; ++x)
        if (pixel(rgba, width, x, y)) return false;
    return true;
}

}  // namespace

// Pictures with transparent parts usually show it in their first row, so the scan ends early
// for them.
bool allOpaque(const uint8_t* rgba, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = rgba + size_t(y) * size_t(width) * 4 + 3;
        uint8_t all = 255;
        for (int x = 0; x < width; ++x) all &= p[size_t(x) * 4];
        if (all != 255) return false;
    }
    return true;
}

// Clear rows are found from the top and the bottom; in the rows between, each row is read
// only up to the first visible pixel from either side that lies beyond the box found so far,
// so a picture with small margins costs little more than its margins.
TexelBox visibleBox(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return TexelBox{};
    int top = 0;
    while (top < height && rowIsClear(rgba, width, top)) ++top;
    if (top == height) return TexelBox{};
    int bottom = height - 1;
    while (bottom > top && rowIsClear(rgba, width, bottom)) --bottom;
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < left; ++x)
            if (pixel(rgba, width, x, y)) {
                left = x;
                break;
            }
        for (int x = width - 1; x > right; --x)
            if (pixel(rgba, width, x, y)) {
                right = x;
                break;
            }
    }
    return TexelBox{left, top, right - left + 1, bottom - top + 1};
}

// Block columns of opaque blocks in the current band of block rows are counted up as
// heights; the largest rectangle under that histogram, found with a stack of rising heights
// for each band, is the largest box of opaque blocks ending at that band.
TexelBox opaqueBox(const uint8_t* rgba, int width, int height) {
    constexpr int kBlock = 4;
    if (!rgba || width <= 0 || height <= 0) return TexelBox{};
    const int columns = (width + kBlock - 1) / kBlock, bands = (height + kBlock - 1) / kBlock;
    std::vector<int> heights(size_t(columns) + 1, 0);  // one more column of height 0 ends the scan
    std::vector<uint8_t> opaque(static_cast<size_t>(columns));
    std::vector<int> stack;
    stack.reserve(size_t(columns) + 1);
    // The alpha bytes of two pixels in a word, whatever the machine's byte order.
    const uint8_t alphaBytes[8] = {0, 0, 0, 255, 0, 0, 0, 255};
    uint64_t alphas;
    std::memcpy(&alphas, alphaBytes, 8);
    long long bestArea = 0;
    TexelBox best;
    for (int band = 0; band < bands; ++band) {
        std::fill(opaque.begin(), opaque.end(), uint8_t(255));
        const int y1 = std::min(height, (band + 1) * kBlock);
        for (int y = band * kBlock; y < y1; ++y) {
            const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
            // Whole blocks a row of four pixels at a time: their alpha bytes in two words.
            const int whole = width / kBlock;
            for (int c = 0; c < whole; ++c) {
                uint64_t a, b;
                std::memcpy(&a, row + size_t(c) * 16, 8);
                std::memcpy(&b, row + size_t(c) * 16 + 8, 8);
                if (((a & b) & alphas) != alphas) opaque[size_t(c)] = 0;
            }
            for (int x = whole * kBlock; x < width; ++x) opaque[size_t(whole)] &= row[size_t(x) * 4 + 3];
        }
        for (int c = 0; c < columns; ++c)
            heights[size_t(c)] = opaque[size_t(c)] == 255 ? heights[size_t(c)] + 1 : 0;
        stack.clear();
        for (int c = 0; c <= columns; ++c) {
            while (!stack.empty() && heights[size_t(stack.back())] >= heights[size_t(c)]) {
                const int h = heights[size_t(stack.back())];
                stack.pop_back();
                const int first = stack.empty() ? 0 : stack.back() + 1;
                // In texels: the last column and band may be short.
                const int x0 = first * kBlock, x1 = std::min(width, c * kBlock);
                const int top = (band + 1 - h) * kBlock;
                const long long area = (long long)(x1 - x0) * (y1 - top);
                if (h > 0 && area > bestArea) {
                    bestArea = area;
                    best = TexelBox{x0, top, x1 - x0, y1 - top};
                }
            }
            stack.push_back(c);
        }
    }
    return best;
}

TexelBox opaqueBoxAfterUpdate(const TexelBox& box, const TexelBox& region, bool regionOpaque) {
    if (regionOpaque || box.empty()) return box;
    const bool apart = region.x >= box.x + box.w || box.x >= region.x + region.w ||
                       region.y >= box.y + box.h || box.y >= region.y + region.h;
    return apart ? box : TexelBox{};
}

TexelBox unite(const TexelBox& a, const TexelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return TexelBox{x0, y0, x1 - x0, y1 - y0};
}

TexelBox clip(const TexelBox& box, int width, int height) {
    const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int x1 = std::min(box.x + box.w, width), y1 = std::min(box.y + box.h, height);
    if (x1 <= x0 || y1 <= y0) return TexelBox{};
    return TexelBox{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace stage
