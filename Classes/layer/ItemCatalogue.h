// The item catalogue: every category the panels offer, how many items it has, and the picture
// paths of its icons and items. Screens, panels and the asset check all read it from here.
#ifndef GLIMMERLY_ITEM_CATALOGUE_H
#define GLIMMERLY_ITEM_CATALOGUE_H

#include <cstdio>
#include <string>

namespace ItemCatalogue {

// Entries of the colour pan; also the number of sticker colour pages.
constexpr int kColorCount = 33;
constexpr int kStickersPerPage = 15;
constexpr int kStickerCount = kColorCount * kStickersPerPage;
constexpr int kDecoCount = 24;
constexpr int kRingCount = 15;
constexpr int kBraceletCount = 10;
// Nail outlines: shape index * 4 + length index.
constexpr int kNailShapeCount = 4;
constexpr int kNailLengthCount = 4;

constexpr const char* kPolish = "nail_polish1";
constexpr const char* kFlash = "nail_polish2";
constexpr const char* kSticker = "sticker";
constexpr const char* kDeco = "deco";
constexpr const char* kRing = "ring";
constexpr const char* kBracelet = "bracelet";

inline std::string format(const char* pattern, int n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
inline std::string format(const char* pattern, const std::string& s, int n) {
    char buf[160];
    std::snprintf(buf, sizeof buf, pattern, s.c_str(), n);
    return buf;
}

// Panel icon of an item ("gelnail/%s/icon/%d.png"); polish swatches for both polish kinds.
inline std::string iconPath(const std::string& category, int n) {
    if (category == kPolish || category == kFlash) return format("gelnail/nail_polish1/icon/%d.png", n);
    return format("gelnail/%s/icon/%d.png", category, n);
}
// What is put on the nail or the hand.
inline std::string picturePath(const std::string& category, int n) {
    if (category == kPolish) return format("gelnail/nail_polish1/%d.png", n);
    if (category == kFlash) return format("gelnail/flash/%d.png", n);
    return format("gelnail/%s/%d.png", category, n);
}
// The ring and bracelet panel's first icon (takes the current item off) and its check mark.
constexpr const char* kCancelIcon = "gelnail/icon_cancel.png";
constexpr const char* kCheckMark = "gelnail/icon_s.png";
// Colour pan entry pictures.
inline std::string wheelEntryPath(int n) { return format("gelnail/color_ld/nail_polish2/%d.png", n); }
inline std::string nailPath(int number) { return format("gelnail/nail/%d.png", number); }
inline std::string nailGlossPath(int number) { return format("gelnail/nail/%d_1.png", number); }
inline int itemCount(const std::string& category) {
    if (category == kPolish || category == kFlash) return kColorCount;
    if (category == kSticker) return kStickerCount;
    if (category == kDeco) return kDecoCount;
    if (category == kRing) return kRingCount;
    if (category == kBracelet) return kBraceletCount;
    return 0;
}

}  // namespace ItemCatalogue

#endif
