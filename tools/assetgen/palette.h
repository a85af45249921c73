// The one palette every picture is drawn from: soft pastel UI colours and the 33 polish colours
// (the colour pan's entries, which are also the sticker colour pages).
#pragma once

#include "paint.h"

namespace palette {

using paint::Rgba;

// UI pastels.
inline const Rgba kPink = paint::hex(0xff8fb8);
inline const Rgba kPinkLight = paint::hex(0xffd3e4);
inline const Rgba kPinkDeep = paint::hex(0xe85a94);
inline const Rgba kLilac = paint::hex(0xc6a4f2);
inline const Rgba kLilacLight = paint::hex(0xebe0fc);
inline const Rgba kLilacDeep = paint::hex(0x9b72d9);
inline const Rgba kMint = paint::hex(0x8fe0c0);
inline const Rgba kMintLight = paint::hex(0xd8f7ea);
inline const Rgba kMintDeep = paint::hex(0x45bf95);
inline const Rgba kPeach = paint::hex(0xffbe9a);
inline const Rgba kPeachLight = paint::hex(0xffe8da);
inline const Rgba kSky = paint::hex(0x94cef5);
inline const Rgba kSkyLight = paint::hex(0xdcf0fd);
inline const Rgba kSkyDeep = paint::hex(0x5aa9e0);
inline const Rgba kCream = paint::hex(0xfff7e8);
inline const Rgba kButter = paint::hex(0xffe08a);
inline const Rgba kGold = paint::hex(0xf4c45a);
// Outlines and text: a soft plum instead of black, so nothing looks harsh.
inline const Rgba kPlum = paint::hex(0x7a4a72);
inline const Rgba kPlumDark = paint::hex(0x5e3558);
inline const Rgba kWhite = paint::hex(0xffffff);

// Skin and natural nail.
inline const Rgba kSkin = paint::hex(0xffdcc6);
inline const Rgba kSkinShade = paint::hex(0xf7c2a6);
inline const Rgba kSkinLine = paint::hex(0xdc987c);
inline const Rgba kNailBed = paint::hex(0xf9cfcc);
inline const Rgba kNailEdge = paint::hex(0xfff3ec);
inline const Rgba kNailLine = paint::hex(0xe29a98);

constexpr int kPolishCount = 33;
// Polish colour n (0..32), in rainbow order with neutrals and metallics at the end.
Rgba polish(int n);
// Whether colour n is a metallic (drawn with a sheen band).
bool isMetallic(int n);

}  // namespace palette
