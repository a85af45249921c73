/*
 * Compares pictures pixel by pixel to see that things drawn on top of each other really meet:
 * nails on fingers, jewels on the hand, bear frames on the bear. Points are held in design units
 * with y up, while pictures count pixels with y down, so the helpers turn nail pixels into design
 * points and those into hand or finger pixels. A picture that cannot be loaded ends or skips its
 * comparison without a problem line. The last check reads text instead: it pulls a texture name
 * out of a particle file and looks it up.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "checks.h"
#include "image.h"
#include "sheets.h"

namespace assetcheck {

namespace {

// Where the hand puts its nail buttons (design units, clockwise degrees) and its own centre.
struct Place {
    // `x` and `y` are where the picture's centre goes; `rotation` turns it about that centre after
    // `scale` has been applied.
    double x, y, rotation, scale;
};
const Place kNailPlaces[5] = {{86, 392.63, -57, 0.19},
                              {201.71, 679.97, -9, 0.19},
                              {318, 719, 0, 0.19},
                              {411.62, 694.8, 4, 0.18},
                              {532.08, 579.59, 22, 0.14}};
constexpr double kHandX = 349, kHandY = 264;
constexpr double kRingX = 324, kRingY = 411, kBraceletX = 371, kBraceletY = 75;
constexpr double kFingerX = 320, kFingerY = 251, kCloseNailX = 320, kCloseNailY = 600;

bool load(const Resolver& r, const std::string& name, Image& img) {
    std::string path = r.find(name);
    return !path.empty() && readPng(path, img);
}

// A point of a picture (pixels, y down) shown centred at `p`, to design units (y up).
void toDesign(const Image& pic, double px, double py, const Place& p, double& dx, double& dy) {
    double lx = (px - pic.width / 2.0) * p.scale, ly = (pic.height / 2.0 - py) * p.scale;
    double a = p.rotation * M_PI / 180;  // clockwise
    // With `a` at 90 degrees, a point 10 units right of the centre (lx = 10, ly = 0) lands at
    // (p.x, p.y - 10): right turns to down, which is clockwise with y up.
    dx = p.x + lx * std::cos(a) + ly * std::sin(a);
    dy = p.y - lx * std::sin(a) + ly * std::cos(a);
}

// A design point to the pixel of a picture whose centre is shown at (cx, cy) unscaled.
uint8_t alphaAt(const Image& pic, double cx, double cy, double dx, double dy) {
    // Floor, not a plain cast, because a cast rounds towards zero: -0.5 would become pixel 0 on
    // the edge instead of -1, for which `alpha` returns 0.
    return pic.alpha(static_cast<int>(std::floor(dx - cx + pic.width / 2.0)),
                     static_cast<int>(std::floor(pic.height / 2.0 - (dy - cy))));
}

// Landmarks of the nail picture: its lowest opaque row in the middle column (the cuticle) and the
// opaque span across the middle of the nail.
struct NailMarks {
    double cuticleY = 0, midY = 0, left = 0, right = 0;
};
bool nailMarks(const Image& nail, NailMarks& m) {
    int cx = nail.width / 2, top = -1, bottom = -1;
    for (int y = 0; y < nail.height; ++y)
        if (nail.alpha(cx, y) > 200) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (top < 0) return false;
    m.cuticleY = bottom - 6;
    m.midY = (top + bottom) / 2.0;
    int y = static_cast<int>(m.midY), l = cx, r = cx;
    while (nail.alpha(l - 1, y) > 200) --l;
    while (nail.alpha(r + 1, y) > 200) ++r;
    // Both sides move in by a tenth of the span, so the tested points sit inside the rim: l = 20
    // and r = 120 give 30 and 110.
    m.left = l + (r - l) * 0.1;
    m.right = r - (r - l) * 0.1;
    return true;
}

// Width of the skin through a design point, along the row, up to the outline on either side (the
// outline is darker than skin, which keeps a neighbouring finger out of the count).
bool skin(const Image& pic, int x, int y) {
    // Must come before `pixel`, which has no bounds check: `alpha` is 0 outside the picture, so
    // such points leave here.
    if (pic.alpha(x, y) < 128) return false;
    const uint8_t* p = pic.pixel(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] > 0.75 * 255;
}
double runWidth(const Image& pic, double cx, double cy, double dx, double dy) {
    int px = static_cast<int>(std::floor(dx - cx + pic.width / 2.0)),
        py = static_cast<int>(std::floor(pic.height / 2.0 - (dy - cy)));
    // 0 means the point itself is not skin; otherwise the run holds at least that one pixel.
    if (!skin(pic, px, py)) return 0;
    int l = px, r = px;
    while (skin(pic, l - 1, py)) --l;
    while (skin(pic, r + 1, py)) ++r;
    return r - l + 1;
}

// The widest opaque row of a picture.
double widest(const Image& pic) {
    // A row counts from its first to its last opaque pixel, gaps included: opaque pixels at 10-20
    // and 80-90 give 81, so the hole in a ring does not make it narrower.
    double best = 0;
    for (int y = 0; y < pic.height; ++y) {
        int l = -1, r = -1;
        for (int x = 0; x < pic.width; ++x)
            if (pic.alpha(x, y) >= 128) {
                if (l < 0) l = x;
                r = x;
            }
        if (l >= 0) best = std::max(best, double(r - l + 1));
    }
    return best;
}

}  // namespace

void checkHandFit(const Resolver& r, Problems& problems) {
    Image hand, nail, finger;
    NailMarks m;
    if (!load(r, "gelnail/hand.png", hand) || !load(r, "gelnail/nail/0.png", nail) || !nailMarks(nail, m))
        return;
    // Every nail must lie on skin: its cuticle, its middle and both sides.
    const double marks[4][2] = {
        {nail.width / 2.0, m.cuticleY}, {nail.width / 2.0, m.midY}, {m.left, m.midY}, {m.right, m.midY}};
    const char* what[4] = {"cuticle", "middle", "left side", "right side"};
    for (int f = 0; f < 5; ++f)
        for (int k = 0; k < 4; ++k) {
            double dx, dy;
            toDesign(nail, marks[k][0], marks[k][1], kNailPlaces[f], dx, dy);
            if (alphaAt(hand, kHandX, kHandY, dx, dy) < 200)
                problems.push_back("gelnail/hand.png: no finger under the " + std::string(what[k]) +
                                   " of nail " + std::to_string(f + 1));
        }
    Image ring, bracelet;
    struct Jewel {
        const char* name;
        double x, y;
        const char* where;
    } jewels[] = {{"gelnail/ring/0.png", kRingX, kRingY, "ring"},
                  {"gelnail/bracelet/0.png", kBraceletX, kBraceletY, "bracelet"}};
    for (const auto& j : jewels) {
        double skin = runWidth(hand, kHandX, kHandY, j.x, j.y);
        Image pic;
        if (skin <= 0) {
            problems.push_back(std::string("gelnail/hand.png: no skin at the ") + j.where + " place");
        } else if (load(r, j.name, pic) && widest(pic) < skin) {
            problems.push_back(std::string(j.name) + " is narrower than the hand where it is worn (" +
                               std::to_string(int(widest(pic))) + " < " + std::to_string(int(skin)) + ")");
        }
    }
    // Loaded last, so a missing finger picture costs only the close-up test.
    if (!load(r, "gelnail/finger.png", finger)) return;
    Place close{kCloseNailX, kCloseNailY, 0, 1};
    for (int k = 0; k < 4; ++k) {
        double dx, dy;
        toDesign(nail, marks[k][0], marks[k][1], close, dx, dy);
        if (alphaAt(finger, kFingerX, kFingerY, dx, dy) < 200)
            problems.push_back("gelnail/finger.png: no finger under the " + std::string(what[k]) +
                               " of the close-up nail");
    }
}

void checkLoadingFrames(const Resolver& r, Problems& problems) {
    Image bear;
    if (!load(r, "loading/bear.png", bear)) return;
    for (const auto& s : loadingSheets()) {
        Image sheet;
        // checkPictureSizes reports sheets that do not divide evenly; here they would give wrong
        // cell offsets.
        if (!s.restsOnBear || !load(r, s.path, sheet) || sheet.width % s.columns || sheet.height % s.rows)
            continue;
        int fw = sheet.width / s.columns, fh = sheet.height / s.rows;
        for (int frame : {0, s.frames - 1}) {
            // Cells run left to right, then down: with 4 columns, frame 5 is column 1, row 1.
            int fx = (frame % s.columns) * fw, fy = (frame / s.columns) * fh;
            // Bear pixel under the frame's top-left corner.
            int bx = static_cast<int>(std::lround(s.x - fw / 2.0 - (kBearX - bear.width / 2.0)));
            // Top edge of the bear minus top edge of the frame, this way round because design y
            // goes up and rows go down.
            int by = static_cast<int>(std::lround((kBearY + bear.height / 2.0) - (s.y + fh / 2.0)));
            long bad = 0, covered = 0;
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) {
                    const uint8_t* f = sheet.pixel(fx + x, fy + y);
                    // Transparent pixels cannot change the bear and would dilute the share of bad
                    // ones.
                    if (f[3] == 0) continue;
                    ++covered;
                    int X = bx + x, Y = by + y;
                    bool inside = X >= 0 && Y >= 0 && X < bear.width && Y < bear.height;
                    // Outside the bear nothing lies beneath, so a frame pixel there passes only
                    // when it is faint or dark enough to stay within the tolerance.
                    const uint8_t none[4] = {0, 0, 0, 0};
                    const uint8_t* b = inside ? bear.pixel(X, Y) : none;
                    // The frame drawn over the bear must leave the bear as it is.
                    double a = f[3] / 255.0;
                    for (int c = 0; c < 3; ++c) {
                        double shown = f[c] * a + b[c] * (b[3] / 255.0) * (1 - a);
                        double alone = b[c] * (b[3] / 255.0);
                        if (std::abs(shown - alone) > 12) {
                            ++bad;
                            break;
                        }
                    }
                }
            // Up to half a percent may differ: 1000 covered pixels allow 5. The division is whole,
            // so below 200 covered pixels a single bad one is reported.
            if (covered && bad > covered / 200)
                problems.push_back(s.path + ": frame " + std::to_string(frame) +
                                   " does not line up with loading/bear.png (" + std::to_string(bad) +
                                   " of " + std::to_string(covered) + " pixels differ)");
        }
    }
}

void checkParticles(const Resolver& r, Problems& problems) {
    std::string path = r.find("plist/stars.plist");
    if (path.empty()) return;
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::smatch m;
    // A named string, because `m` keeps iterators into it and `m[1]` is read after the search.
    std::string body = ss.str();
    if (!std::regex_search(body, m, std::regex("<key>textureFileName</key>\\s*<string>([^<]*)</string>"))) {
        problems.push_back("plist/stars.plist: no textureFileName");
        return;
    }
    std::string tex = m[1];
    if (r.find("plist/" + tex).empty() && r.find(tex).empty())
        problems.push_back("plist/stars.plist: its texture " + tex + " is missing");
}

}  // namespace assetcheck
