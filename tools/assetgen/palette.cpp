#include "palette.h"

namespace palette {

namespace {
const uint32_t kPolishHex[kPolishCount] = {
    0xff5c8a,  // hot pink
    0xff8fb8,  // bubblegum
    0xffc4d8,  // baby pink
    0xe8323c,  // cherry red
    0xff6b57,  // coral
    0xff9a5c,  // tangerine
    0xffb892,  // peach
    0xffcf4f,  // sunshine
    0xfff07a,  // lemon
    0xc2e26a,  // lime
    0x79d68a,  // spring green
    0x38b98a,  // jade
    0x9fe6c8,  // mint
    0x56d0cc,  // turquoise
    0x38ade6,  // ocean
    0x9cd3f5,  // sky
    0x7f9cf7,  // periwinkle
    0x4a5bd9,  // royal blue
    0x8a6cf0,  // violet
    0xc9a7f2,  // lilac
    0xb04fd9,  // orchid
    0xe07be0,  // magenta
    0xf5b6ec,  // candy floss
    0x9c2f63,  // berry
    0x8b5a3c,  // cocoa
    0xd9b08c,  // caramel
    0xf2d5c6,  // nude
    0xfbfbfd,  // snow white
    0x3a3550,  // midnight
    0xc9cbd6,  // silver
    0xe8c26a,  // gold
    0xe9aeb2,  // rose gold
    0x7b3fa0,  // grape
};
}  // namespace

Rgba polish(int n) { return paint::hex(kPolishHex[((n % kPolishCount) + kPolishCount) % kPolishCount]); }

bool isMetallic(int n) { return n == 29 || n == 30 || n == 31; }

}  // namespace palette
