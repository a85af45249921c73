// What a block of premultiplied RGBA pixels holds, as the renderer wants to know it: whether
// every pixel is opaque, and which box of it is not fully transparent. Both backends' textures
// work this out from the pixels they are given.
#pragma once

#include <cstdint>

namespace stage {

// A box of whole texels, rows counted as texture coordinate v runs: from the top of a loaded
// picture, from the bottom of a canvas (GL fills those bottom row first).
struct TexelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const TexelBox& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Whether every pixel of a width x height block has alpha 255.
bool allOpaque(const uint8_t* rgba, int width, int height);

// The smallest box holding every pixel with a non-zero byte, in the block's own texels; empty
// when all of it is transparent black. A premultiplied pixel of four zeros adds nothing to what
// it is blended over, so only this box of a picture can ever show.
TexelBox visibleBox(const uint8_t* rgba, int width, int height);

// The smallest box holding both (an empty box adds nothing).
TexelBox unite(const TexelBox& a, const TexelBox& b);

// The part of `box` inside a width x height block (empty when none).
TexelBox clip(const TexelBox& box, int width, int height);

}  // namespace stage
