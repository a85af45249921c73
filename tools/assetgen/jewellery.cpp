// Rings "gelnail/ring/N.png" and bracelets "gelnail/bracelet/N.png" with their icons. The game puts
// a ring's centre at (324, 411) on the hand, on the middle finger about 66 units wide there, and a
// bracelet's centre at (371, 75), on the wrist about 204 units wide; the ring is drawn across its
// finger with a little to spare, the bracelet curves round the wrist.
#include <cmath>
#include <string>

#include "icons.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"

using namespace paint;

namespace {

// Positions are worked out from half of these sizes, so changing one moves the drawing with the
// picture's middle but does not enlarge it.
constexpr int kRingW = 100, kRingH = 84;
constexpr int kBraceletW = 260, kBraceletH = 110;

const Rgba kGoldMetal = hex(0xf2c25c);
const Rgba kSilverMetal = hex(0xd9dde8);
const Rgba kRoseMetal = hex(0xf0b3aa);

// Strokes the current path twice and uses it up: first 3 units wider in a dark tone, which leaves
// a 1.5 unit edge on both sides, then at the given width with a light-to-dark gradient. The
// gradient runs between the y values top and bottom in the current coordinates, so inside onBand
// they are relative to the part's own centre.
void metalStroke(cairo_t* cr, const Rgba& metal, double width, double top, double bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    stop(g, 0, lighten(metal, 0.6));
    stop(g, 0.45, metal);
    stop(g, 1, darken(metal, 0.3));
    cairo_set_line_width(cr, width + 3);
    set(cr, darken(metal, 0.45));
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

// The band across the finger, seen from above: a strip curving round the finger's sides.
void ringBand(cairo_t* cr, const Rgba& metal) {
    // With these sizes cx is 50 and y is 52. The band runs from x 14 to 86, and its middle dips to
    // about y 54, a little over 5 below its ends.
    double cx = kRingW / 2.0, y = kRingH / 2.0 + 10;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 36, y - 3);
    cairo_curve_to(cr, cx - 20, y + 4, cx + 20, y + 4, cx + 36, y - 3);
    softShadow(cr, 0, 3, 0.2);
    metalStroke(cr, metal, 11, y - 6, y + 8);
    // A short highlight left of the middle. metalStroke has emptied the path, so this starts a
    // fresh one.
    cairo_move_to(cr, cx - 26, y - 1);
    cairo_curve_to(cr, cx - 12, y + 2, cx + 4, y + 2, cx + 14, y + 1);
    set(cr, hex(0xffffff, 0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Four small claws on the diagonals, at 45 degrees and every 90 after that. They have to be drawn
// after the gem, because they overlap its rim.
void prongs(cairo_t* cr, double cx, double cy, double r, const Rgba& metal) {
    for (int i = 0; i < 4; ++i) {
        double a = M_PI / 4 + i * M_PI / 2;
        circle(cr, cx + r * std::cos(a), cy + r * std::sin(a), 3.2);
        fillCandy(cr, metal, cy - r, cy + r);
        set(cr, darken(metal, 0.4));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// Five petals 72 degrees apart, the first pointing straight up. Petal centres lie at 0.6 r with
// radius 0.45 r, so neighbours overlap and the flower reaches 1.05 r. The petals share one
// gradient range, which shades the flower as a whole, and the middle gem goes on last to cover
// where they meet.
void flowerHead(cairo_t* cr, double cx, double cy, double r, const Rgba& petal, const Rgba& middle) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 - M_PI / 2;
        circle(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a), r * 0.45);
        fillCandy(cr, petal, cy - r, cy + r);
        set(cr, darken(petal, 0.3));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    roundGem(cr, cx, cy, r * 0.34, middle);
}

// Selects the branch of drawRing that draws the ornament; the band below it is the same for every
// value apart from its metal.
enum class Head { Solitaire, Heart, Flower, Star, Pearl, Square, Bow, Eternity, Trio, Moon, Rainbow };

struct RingKind {
    Head head;
    Rgba metal;
    // An 0xRRGGBB value for hex(). Pearl and Rainbow entries hold 0 because those heads take no
    // colour from here.
    uint32_t stone;
};

// The index is the N in the ring's file name, so reordering entries changes which picture each
// name gets. A new entry also needs the loop bound in addJewelleryJobs raised.
const RingKind kRings[15] = {
    {Head::Solitaire, kGoldMetal, 0xff5c8a}, {Head::Solitaire, kSilverMetal, 0x5aa9e0},
    {Head::Heart, kRoseMetal, 0xff6b8f},     {Head::Flower, kGoldMetal, 0xffb6d2},
    {Head::Star, kSilverMetal, 0xffcf4f},    {Head::Pearl, kGoldMetal, 0},
    {Head::Square, kSilverMetal, 0x38b98a},  {Head::Bow, kGoldMetal, 0xff8fb8},
    {Head::Eternity, kRoseMetal, 0xffffff},  {Head::Flower, kSilverMetal, 0xc6a4f2},
    {Head::Trio, kGoldMetal, 0x56d0cc},      {Head::Moon, kSilverMetal, 0xf4c45a},
    {Head::Heart, kGoldMetal, 0xb04fd9},     {Head::Rainbow, kSilverMetal, 0},
    {Head::Solitaire, kRoseMetal, 0x8a6cf0},
};

// Draws ring n, which must be 0 to 14, at the picture's own size. The band goes first so that the
// head, centred 14 units above the band's y, covers its middle.
void drawRing(cairo_t* cr, int n) {
    const RingKind& k = kRings[n];
    Rgba stone = hex(k.stone);
    ringBand(cr, k.metal);
    double cx = kRingW / 2.0, cy = kRingH / 2.0 - 4;
    switch (k.head) {
    case Head::Solitaire:
        roundGem(cr, cx, cy, 17, stone);
        prongs(cr, cx, cy, 16, k.metal);
        break;
    case Head::Heart:
        heart(cr, cx, cy, 38);
        softShadow(cr, 0, 2, 0.2);
        // The outline below strokes the same heart, so this step depends on softShadow and
        // fillCandy leaving the path in place.
        fillCandy(cr, stone, cy - 18, cy + 18);
        set(cr, darken(k.metal, 0.2));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        ellipse(cr, cx - 8, cy - 6, 5, 3);
        set(cr, hex(0xffffff, 0.85));
        cairo_fill(cr);
        break;
    case Head::Flower:
        flowerHead(cr, cx, cy, 20, stone, palette::kButter);
        break;
    case Head::Star:
        softStar(cr, cx, cy, 22, 10, 5);
        softShadow(cr, 0, 2, 0.2);
        fillCandy(cr, stone, cy - 22, cy + 22);
        set(cr, darken(k.metal, 0.3));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        sparkle(cr, cx + 18, cy - 16, 7, hex(0xffffff));
        break;
    case Head::Pearl:
        pearl(cr, cx, cy, 17);
        break;
    case Head::Square:
        roundedRect(cr, cx - 17, cy - 17, 34, 34, 6);
        softShadow(cr, 0, 2, 0.2);
        fillCandy(cr, stone, cy - 17, cy + 17);
        set(cr, k.metal);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundedRect(cr, cx - 8, cy - 8, 16, 16, 3);
        set(cr, hex(0xffffff, 0.3));
        cairo_fill(cr);
        sparkle(cr, cx + 10, cy - 10, 7, hex(0xffffff));
        break;
    case Head::Bow:
        // The two loops are mirror images through s. Each starts and ends at the centre, and the
        // gem drawn afterwards hides the point where they meet.
        for (int s : {-1, 1}) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx + s * 12, cy - 20, cx + s * 28, cy - 16, cx + s * 26, cy);
            cairo_curve_to(cr, cx + s * 28, cy + 16, cx + s * 12, cy + 20, cx, cy);
            fillCandy(cr, stone, cy - 18, cy + 18);
            set(cr, darken(stone, 0.3));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        roundGem(cr, cx, cy, 7, k.metal);
        break;
    case Head::Eternity:
        // Seven gems set along the band itself: cy + 14 is 52, the y used by ringBand, and the
        // outer gems rise by up to 1.8 to follow its curve.
        for (int i = -3; i <= 3; ++i)
            roundGem(cr, cx + i * 10, cy + 14 + std::abs(i) * -0.6, 5.5, hex(0xe6f6ff));
        break;
    case Head::Trio:
        // The side gems come first so that the larger middle one overlaps them.
        roundGem(cr, cx - 17, cy + 4, 10, lighten(stone, 0.3));
        roundGem(cr, cx + 17, cy + 4, 10, lighten(stone, 0.3));
        roundGem(cr, cx, cy - 2, 14, stone);
        break;
    case Head::Moon: {
        // The moon is drawn in a group of its own, because the CLEAR operator below would
        // otherwise also erase the band already on the picture.
        cairo_push_group(cr);
        circle(cr, cx - 2, cy, 18);
        fillCandy(cr, stone, cy - 18, cy + 18);
        cairo_new_path(cr);
        // Cuts a smaller disc, shifted up and to the right, out of the first one, leaving a
        // crescent that is thickest at the lower left. Popping the group also brings back the
        // normal operator, since cairo saves the state when a group is pushed.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        circle(cr, cx + 8, cy - 5, 15);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        sparkle(cr, cx + 12, cy + 6, 8, hex(0xffffff));
        break;
    }
    case Head::Rainbow: {
        const uint32_t c[] = {0xff8fb8, 0xffbe9a, 0xffe08a, 0x8fe0c0, 0x94cef5, 0xc6a4f2};
        // Gems run from cx - 25 to cx + 25. With six there is no single middle one, so the two at
        // i 2 and 3 are both raised by 3 to form a low arch.
        for (int i = 0; i < 6; ++i)
            roundGem(cr, cx - 25 + i * 10, cy + 12 - (i == 2 || i == 3 ? 3 : 0), 5.5, hex(c[i]));
        break;
    }
    }
}

enum class Strand { Pearls, Chain, Beads, Bangle, Ribbon, Braid, Stars, Flowers, Crystals };

struct BraceletKind {
    Strand kind;
    // Colours as 0xRRGGBB, used differently by each strand: a alone colours the Chain's heart,
    // while Braid and Flowers alternate both. For Beads, 0 in a selects the rainbow sequence, so
    // black cannot be asked for there.
    uint32_t a, b;
};

// Indexed by the N in the bracelet's file name; the order and the loop bound in addJewelleryJobs
// matter here as they do for kRings.
const BraceletKind kBracelets[10] = {
    {Strand::Pearls, 0, 0},
    {Strand::Chain, 0xff6b8f, 0},
    {Strand::Beads, 0, 0},
    {Strand::Bangle, 0x38ade6, 0xff5c8a},
    {Strand::Ribbon, 0xff8fb8, 0},
    {Strand::Braid, 0xc6a4f2, 0x8fe0c0},
    {Strand::Stars, 0xf4c45a, 0},
    {Strand::Flowers, 0xffb6d2, 0x94cef5},
    {Strand::Beads, 0x8fe0c0, 0xf2c25c},
    {Strand::Crystals, 0, 0},
};

// The bracelet goes round the wrist: what shows is the front half of a band round a cylinder,
// seen from above, so it bows down in the middle like the ring's band and its ends turn away at
// the wrist's sides. The wrist is 204 units wide at the bracelet's place (x 267 to 471 on the
// hand, the bracelet's centre at 371), so the band's ends meet the wrist's outline.
constexpr double kBandCentreX = kBraceletW / 2.0 - 2;  // the wrist's middle, 369, in the picture
constexpr double kBandHalfWidth = 103;                 // the wrist's half width, nearly
// Half height of the ellipse the band follows. The middle lies at y 65 and the ends at about 52,
// so the visible bow is nearly 13 units.
constexpr double kBandSag = 16;
constexpr double kBandTurn = 78 * M_PI / 180;  // the ends stop just short of the sides

// Point t (0 left end, 1 right end) on the band; `facing` is how squarely that part of the band
// faces the viewer (1 in the middle, small at the ends, where things on it are seen edge-on).
void arcPoint(double t, double& x, double& y, double* facing = nullptr) {
    // Equal steps of t are equal steps of angle, not of distance, so parts crowd together towards
    // the ends. With 12 steps of 13 degrees, the ones beside the middle are about 23 units apart
    // and the last ones about 7.
    double a = (t * 2 - 1) * kBandTurn;
    x = kBandCentreX + kBandHalfWidth * std::sin(a);
    y = kBraceletH / 2.0 - 6 + kBandSag * std::cos(a);
    if (facing) *facing = std::cos(a);
}

void arcPath(cairo_t* cr) {
    cairo_new_path(cr);
    // Approximates the curve with 48 straight pieces and leaves it as the current path for the
    // caller to stroke.
    for (int i = 0; i <= 48; ++i) {
        double x, y;
        arcPoint(i / 48.0, x, y);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
}

// Draws `part` centred at point t of the band, turned with the band and narrowed where the band
// turns away, so beads near the ends are seen from the side.
template <typename Part>
void onBand(cairo_t* cr, double t, Part part) {
    double x, y, facing;
    arcPoint(t, x, y, &facing);
    double a = (t * 2 - 1) * kBandTurn;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Turns the part to the curve's tangent, whose direction is (kBandHalfWidth * cos a, -kBandSag
    // * sin a). At the right end this is about 36 degrees anticlockwise on screen, at the left end
    // the same the other way.
    cairo_rotate(cr, -std::atan2(kBandSag * std::sin(a), kBandHalfWidth * std::cos(a)));
    // Applied after the turn, so the narrowing runs along the band. The factor is 1 in the middle
    // and about 0.56 at the ends.
    cairo_scale(cr, 0.45 + 0.55 * facing, 1);
    // The part draws around (0, 0). It should use up its path, because cairo_restore brings back
    // the transform but does not clear the path.
    part(cr);
    cairo_restore(cr);
}

// Draws bracelet n, which must be 0 to 9. The point (cx, cy), here (128, 65), is the middle of the
// band and anchors the charms and gradients. Parts are placed from left to right, so each one
// overlaps its left neighbour where they touch.
void drawBracelet(cairo_t* cr, int n) {
    const BraceletKind& k = kBracelets[n];
    Rgba a = hex(k.a), b = hex(k.b);
    double cx, cy;
    arcPoint(0.5, cx, cy);
    // A soft shadow of the band on the skin, below it.
    arcPath(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 5);
    set(cr, hex(0x8a4a5a, 0.14));
    cairo_set_line_width(cr, 18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Uses up the path, which is why strands with a solid band call arcPath again.
    cairo_stroke(cr);
    cairo_restore(cr);
    switch (k.kind) {
    case Strand::Pearls:
        for (int i = 0; i <= 12; ++i) onBand(cr, i / 12.0, [](cairo_t* c) { pearl(c, 0, 0, 10); });
        break;
    case Strand::Chain: {
        // Wide and slim links alternate to suggest a chain seen flat and then edge-on.
        for (int i = 0; i <= 22; ++i)
            onBand(cr, i / 22.0, [i](cairo_t* c) {
                ellipse(c, 0, 0, i % 2 ? 6 : 7, i % 2 ? 3.5 : 5);
                metalStroke(c, kGoldMetal, 2.5, -5, 5);
            });
        // The charm hangs 18 units below the band's middle and is drawn after the links so that it
        // lies over them.
        heart(cr, cx, cy + 18, 32);
        softShadow(cr, 0, 2, 0.2);
        fillCandy(cr, a, cy + 2, cy + 34);
        set(cr, darken(kGoldMetal, 0.3));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        break;
    }
    case Strand::Beads: {
        const uint32_t rainbow[] = {0xff8fb8, 0xffbe9a, 0xffe08a, 0x8fe0c0, 0x94cef5, 0xc6a4f2};
        for (int i = 0; i <= 13; ++i) {
            // With a colour in a, large beads of a alternate with small ones of b. Otherwise the
            // beads are all large and cycle through six colours, so bead 6 is pink again like bead
            // 0.
            Rgba c = k.a ? ((i % 2) ? b : a) : hex(rainbow[i % 6]);
            double r = k.a && (i % 2) ? 6 : 9.5;
            onBand(cr, i / 13.0, [c, r](cairo_t* cc) { roundGem(cc, 0, 0, r, c); });
        }
        break;
    }
    case Strand::Bangle:
        arcPath(cr);
        softShadow(cr, 0, 3, 0.15);
        metalStroke(cr, kSilverMetal, 14, cy - 30, cy + 8);
        // Starts at 1 and stops at 7 to keep gems off the band's two ends.
        for (int i = 1; i < 8; ++i) {
            Rgba c = i % 2 ? a : b;
            onBand(cr, i / 8.0, [c](cairo_t* cc) { roundGem(cc, 0, 0, 6, c); });
        }
        break;
    case Strand::Ribbon: {
        arcPath(cr);
        set(cr, darken(a, 0.25));
        // The 18 unit stroke stays visible as a 2 unit border on each side of the 14 unit one laid
        // over it.
        cairo_set_line_width(cr, 18);
        cairo_stroke(cr);
        arcPath(cr);
        set(cr, a);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        for (int s : {-1, 1}) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx + s * 14, cy - 26, cx + s * 34, cy - 20, cx + s * 32, cy);
            cairo_curve_to(cr, cx + s * 34, cy + 20, cx + s * 14, cy + 26, cx, cy);
            fillCandy(cr, a, cy - 22, cy + 22);
            set(cr, darken(a, 0.3));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        roundGem(cr, cx, cy, 8, palette::kWhite);
        break;
    }
    case Strand::Braid:
        // Each oval tilts about 34 degrees, in turn one way and the other, and covers part of the
        // one before, which gives the plaited look.
        for (int i = 0; i <= 26; ++i) {
            Rgba c = i % 2 ? a : b;
            onBand(cr, i / 26.0, [c, i](cairo_t* cc) {
                cairo_rotate(cc, (i % 2 ? 1 : -1) * 0.6);
                ellipse(cc, 0, 0, 9, 5.5);
                fillCandy(cc, c, -5, 5);
                set(cc, darken(c, 0.3));
                cairo_set_line_width(cc, 1.5);
                cairo_stroke(cc);
            });
        }
        break;
    case Strand::Stars:
        arcPath(cr);
        metalStroke(cr, kGoldMetal, 3, cy - 20, cy + 2);
        for (int i = 0; i <= 6; ++i)
            onBand(cr, i / 6.0, [a](cairo_t* c) {
                // The star's centre is 12 below the band line in the turned frame, so stars hang
                // square to the chain and those near the ends swing outwards.
                softStar(c, 0, 12, 13, 6, 5);
                fillCandy(c, a, 0, 24);
                set(c, darken(a, 0.35));
                cairo_set_line_width(c, 2);
                cairo_stroke(c);
            });
        break;
    case Strand::Flowers:
        for (int i = 0; i <= 8; ++i) {
            // Nine flowers put colour a at both ends and in the middle, at i 0, 4 and 8.
            Rgba c = i % 2 ? b : a;
            onBand(cr, i / 8.0, [c](cairo_t* cc) { flowerHead(cc, 0, 0, 13, c, palette::kButter); });
        }
        break;
    case Strand::Crystals:
        arcPath(cr);
        metalStroke(cr, kSilverMetal, 12, cy - 28, cy + 6);
        for (int i = 0; i <= 16; ++i)
            onBand(cr, i / 16.0, [](cairo_t* c) { roundGem(c, 0, 0, 5.5, hex(0xe6f6ff)); });
        break;
    }
}

}  // namespace

// Queues a full-size picture and a tile icon for each ring and bracelet. The lambdas capture i by
// value because the jobs keep them beyond the loop pass that made them.
void addJewelleryJobs(Jobs& jobs) {
    using icons::kColumnIconSize;
    for (int i = 0; i < 15; ++i) {
        std::string n = std::to_string(i);
        jobs.push_back({"gelnail/ring/" + n + ".png", kRingW, kRingH, [i](cairo_t* cr) { drawRing(cr, i); }});
        jobs.push_back(
            {"gelnail/ring/icon/" + n + ".png", kColumnIconSize, kColumnIconSize, [i](cairo_t* cr) {
                 icons::drawTileIcon(cr, kColumnIconSize, kColumnIconSize, kRingW, kRingH,
                                     [i](cairo_t* c) { drawRing(c, i); });
             }});
    }
    for (int i = 0; i < 10; ++i) {
        std::string n = std::to_string(i);
        jobs.push_back({"gelnail/bracelet/" + n + ".png", kBraceletW, kBraceletH,
                        [i](cairo_t* cr) { drawBracelet(cr, i); }});
        jobs.push_back(
            {"gelnail/bracelet/icon/" + n + ".png", kColumnIconSize, kColumnIconSize, [i](cairo_t* cr) {
                 // Zoomed on the middle of the strand, where its charm is.
                 icons::drawTileIcon(cr, kColumnIconSize, kColumnIconSize, 150, 110, [i](cairo_t* c) {
                     // Moves x 55 to 205 of the 260 wide picture into the 150 wide art box. Its
                     // middle, 130, is close to the band's centre at 128. The tile then scales by
                     // 0.6 * 1.12 = 0.672, against about 0.39 if the whole width were fitted.
                     cairo_translate(c, -55, 0);
                     drawBracelet(c, i);
                 });
             }});
    }
}
