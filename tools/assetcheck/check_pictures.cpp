/*
 * Compares picture sizes with what the screens take for granted, reading only width and height,
 * not pixels. Item counts and item paths come from ItemCatalogue, so a new item is covered as soon
 * as the catalogue counts it. Lists are held to the size of their first picture, single pictures
 * to a minimum or an exact size, and sprite sheets to even division. A picture that is not found
 * or has no readable header passes without a problem line.
 */
#include <cstdio>

#include "checks.h"
#include "image.h"
#include "layer/ItemCatalogue.h"
#include "sheets.h"

namespace assetcheck {

namespace {

struct Size {
    int w = 0, h = 0;
};

bool sizeOf(const Resolver& r, const std::string& name, Size& s) {
    std::string path = r.find(name);
    return !path.empty() && pictureSize(path, s.w, s.h);
}

std::string text(const Size& s) { return std::to_string(s.w) + " x " + std::to_string(s.h); }

// Every picture in `names` has the size of the first.
void sameSize(const Resolver& r, const std::vector<std::string>& names, const char* why, Problems& problems) {
    Size first;
    // Without a readable first picture there is no reference, so the rest of the list goes
    // unchecked.
    if (names.empty() || !sizeOf(r, names[0], first)) return;
    for (const auto& n : names) {
        Size s;
        if (sizeOf(r, n, s) && (s.w != first.w || s.h != first.h))
            problems.push_back(n + " is " + text(s) + ", not " + text(first) + " like " + names[0] + " (" +
                               why + ")");
    }
}

// One short side is enough: 100 x 80 fails a minimum of 88 x 88.
void atLeast(const Resolver& r, const std::string& name, int w, int h, const char* why, Problems& problems) {
    Size s;
    if (sizeOf(r, name, s) && (s.w < w || s.h < h))
        problems.push_back(name + " is " + text(s) + ", smaller than " + std::to_string(w) + " x " +
                           std::to_string(h) + " (" + why + ")");
}

}  // namespace

void checkPictureSizes(const Resolver& r, Problems& problems) {
    using namespace ItemCatalogue;
    // One list for nails, glosses and the pictures of three item kinds, so each is held against
    // `nailPath(0)`.
    std::vector<std::string> nailSized;
    for (int n = 0; n < kNailShapeCount * kNailLengthCount; ++n) {
        nailSized.push_back(nailPath(n));
        nailSized.push_back(nailGlossPath(n));
    }
    for (const char* c : {kPolish, kFlash, kSticker})
        for (int i = 0; i < itemCount(c); ++i) nailSized.push_back(picturePath(c, i));
    sameSize(r, nailSized, "nail pictures are swapped on one sprite and paint through one mask", problems);

    for (const char* c : {kSticker, kDeco}) {
        std::vector<std::string> icons;
        for (int i = 0; i < itemCount(c); ++i) icons.push_back(iconPath(c, i));
        sameSize(r, icons, "the item panel takes its cell size from the first icon", problems);
        // The first icon stands for the whole list, because sameSize has just held the others
        // against it. This needs at least one item of the kind, or `icons[0]` does not exist.
        atLeast(r, icons[0], 88, 88, "a child taps it", problems);
    }
    for (const char* c : {kRing, kBracelet}) {
        // The take-off icon goes first because the first name is the reference; placed later, it
        // would be the one blamed for a mismatch.
        std::vector<std::string> icons = {"gelnail/icon_cancel.png"};
        for (int i = 0; i < itemCount(c); ++i) icons.push_back(iconPath(c, i));
        sameSize(r, icons, "the decorate column takes its cell size from the take-off icon", problems);
    }
    std::vector<std::string> wheel;
    for (int i = 0; i < kColorCount; ++i) wheel.push_back(wheelEntryPath(i));
    sameSize(r, wheel, "entries of one colour wheel", problems);

    Size dialog;
    // Larger is wrong too, unlike with the minimum sizes below.
    if (sizeOf(r, "dialog_bg.png", dialog) && (dialog.w != 150 || dialog.h != 150))
        problems.push_back("dialog_bg.png is " + text(dialog) +
                           ", not 150 x 150 (its stretchable centre is fixed)");
    atLeast(r, "pen/solid_32.png", 4, 4, "brushes narrower than 4 stop stroke interpolation", problems);
    atLeast(r, "pen/solid_brush.png", 4, 4, "brushes narrower than 4 stop stroke interpolation", problems);
    for (const char* tapped :
         {"gelnail/rotate.png", "config/studio_ui/public/settings_btn_sound_on.png",
          "config/studio_ui/public/settings_btn_sound_off.png",
          "config/studio_ui/public/settings_btn_home.png", "config/studio_ui/public/settings_btn_reset.png",
          "config/studio_ui/public/public_btn_settings_on.png",
          "config/studio_ui/public/public_btn_settings_off.png",
          "config/studio_ui/select/finger_length_2.png", "gelnail/icon_cancel.png",
          "config/studio_ui/public/btn_undo.png", "config/studio_ui/public/btn_redo.png",
          "config/studio_ui/home/btn_new.png"})
        atLeast(r, tapped, 88, 88, "a child taps it", problems);

    for (const auto& sheet : loadingSheets()) {
        Size s;
        if (!sizeOf(r, sheet.path, s)) continue;
        // A width of 1000 over 3 columns leaves 1 pixel and is reported; checkLoadingFrames skips
        // such sheets by the same test.
        if (s.w % sheet.columns || s.h % sheet.rows)
            problems.push_back(sheet.path + " is " + text(s) + ", which does not split into " +
                               std::to_string(sheet.rows) + " x " + std::to_string(sheet.columns) +
                               " equal cells");
    }
}

}  // namespace assetcheck
