// What a block of premultiplied RGBA pixels holds, as the renderer wants to know it: whether
// every pixel is opaque, which box of it is not fully transparent, and a box of it that is
// fully opaque. Both backends' textures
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

// A large box of texels that all have alpha 255: the largest made of whole 4x4 blocks of such
// texels (blocks cut short by the block's edge count as whole), found in one pass over the
// alpha bytes. Empty when no block is opaque. Inside it a picture replaces what it is drawn
// over, so the renderer draws that part without blending.
TexelBox opaqueBox(const uint8_t* rgba, int width, int height);

// What an update of the pixels in `region` leaves of an opaque box: all of it when the new
// pixels are all opaque or lie outside it, else nothing.
TexelBox opaqueBoxAfterUpdate(const TexelBox& box, const TexelBox& region, bool regionOpaque);

// The smallest box holding both (an empty box adds nothing).
TexelBox unite(const TexelBox& a, const TexelBox& b);

// The part of `box` inside a width x height block (empty when none).
TexelBox clip(const TexelBox& box, int width, int height);

}  // namespace stage
