#include "stage/renderer/texel_box.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
