// Rings "gelnail/ring/N.png" and bracelets "gelnail/bracelet/N.png" with their icons. The game puts
// a ring's centre at (324, 411) on the hand, on the middle finger about 66 units wide there, and a
// bracelet's centre at (371, 75), on the wrist about 204 units wide; both are drawn across those
// widths with a little to spare.
#include <cmath>
#include <string>

#include "icons.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"

using namespace paint;

namespace {

constexpr int kRingW = 100, kRingH = 84;
constexpr int kBraceletW = 260, kBraceletH = 110;

const Rgba kGoldMetal = hex(0xf2c25c);
const Rgba kSilverMetal = hex(0xd9dde8);
const Rgba kRoseMetal = hex(0xf0b3aa);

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
    double cx = kRingW / 2.0, y = kRingH / 2.0 + 10;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 36, y - 3);
    cairo_curve_to(cr, cx - 20, y + 4, cx + 20, y + 4, cx + 36, y - 3);
    softShadow(cr, 0, 3, 0.2);
    metalStroke(cr, metal, 11, y - 6, y + 8);
    cairo_move_to(cr, cx - 26, y - 1);
    cairo_curve_to(cr, cx - 12, y + 2, cx + 4, y + 2, cx + 14, y + 1);
    set(cr, hex(0xffffff, 0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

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

enum class Head { Solitaire, Heart, Flower, Star, Pearl, Square, Bow, Eternity, Trio, Moon, Rainbow };

struct RingKind {
    Head head;
    Rgba metal;
    uint32_t stone;
};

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
            fillCandy(cr, stone, cy - 18, cy + 18);
            set(cr, darken(k.metal, 0.2));
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
            ellipse(cr, cx - 8, cy - 6, 5, 3);
            set(cr, hex(0xffffff, 0.85));
            cairo_fill(cr);
            break;
        case Head::Flower: flowerHead(cr, cx, cy, 20, stone, palette::kButter); break;
        case Head::Star:
            softStar(cr, cx, cy, 22, 10, 5);
            softShadow(cr, 0, 2, 0.2);
            fillCandy(cr, stone, cy - 22, cy + 22);
            set(cr, darken(k.metal, 0.3));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            sparkle(cr, cx + 18, cy - 16, 7, hex(0xffffff));
            break;
        case Head::Pearl: pearl(cr, cx, cy, 17); break;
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
            for (int i = -3; i <= 3; ++i) roundGem(cr, cx + i * 10, cy + 14 + std::abs(i) * -0.6, 5.5, hex(0xe6f6ff));
            break;
        case Head::Trio:
            roundGem(cr, cx - 17, cy + 4, 10, lighten(stone, 0.3));
            roundGem(cr, cx + 17, cy + 4, 10, lighten(stone, 0.3));
            roundGem(cr, cx, cy - 2, 14, stone);
            break;
        case Head::Moon: {
            cairo_push_group(cr);
            circle(cr, cx - 2, cy, 18);
            fillCandy(cr, stone, cy - 18, cy + 18);
            cairo_new_path(cr);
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
            for (int i = 0; i < 6; ++i) roundGem(cr, cx - 25 + i * 10, cy + 12 - (i == 2 || i == 3 ? 3 : 0), 5.5, hex(c[i]));
            break;
        }
    }
}

enum class Strand { Pearls, Chain, Beads, Bangle, Ribbon, Braid, Stars, Flowers, Crystals };

struct BraceletKind {
    Strand kind;
    uint32_t a, b;
};

const BraceletKind kBracelets[10] = {
    {Strand::Pearls, 0, 0},           {Strand::Chain, 0xff6b8f, 0},
    {Strand::Beads, 0, 0},            {Strand::Bangle, 0x38ade6, 0xff5c8a},
    {Strand::Ribbon, 0xff8fb8, 0},    {Strand::Braid, 0xc6a4f2, 0x8fe0c0},
    {Strand::Stars, 0xf4c45a, 0},     {Strand::Flowers, 0xffb6d2, 0x94cef5},
    {Strand::Beads, 0x8fe0c0, 0xf2c25c}, {Strand::Crystals, 0, 0},
};

// Points along the bracelet's front arc, left to right.
void arcPoint(double t, double& x, double& y) {
    double u = t * 2 - 1;
    x = kBraceletW / 2.0 + u * 112;
    y = kBraceletH / 2.0 + 10 * (1 - u * u) - 2;
}

void arcPath(cairo_t* cr) {
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        double x, y;
        arcPoint(i / 40.0, x, y);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
}

void drawBracelet(cairo_t* cr, int n) {
    const BraceletKind& k = kBracelets[n];
    Rgba a = hex(k.a), b = hex(k.b);
    double cy = kBraceletH / 2.0;
    switch (k.kind) {
        case Strand::Pearls:
            for (int i = 0; i <= 12; ++i) {
                double x, y;
                arcPoint(i / 12.0, x, y);
                pearl(cr, x, y, 10);
            }
            break;
        case Strand::Chain: {
            for (int i = 0; i <= 22; ++i) {
                double x, y;
                arcPoint(i / 22.0, x, y);
                ellipse(cr, x, y, i % 2 ? 6 : 7, i % 2 ? 3.5 : 5);
                metalStroke(cr, kGoldMetal, 2.5, y - 5, y + 5);
            }
            double x, y;
            arcPoint(0.5, x, y);
            heart(cr, x, y + 18, 32);
            softShadow(cr, 0, 2, 0.2);
            fillCandy(cr, a, y + 2, y + 34);
            set(cr, darken(kGoldMetal, 0.3));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            break;
        }
        case Strand::Beads: {
            const uint32_t rainbow[] = {0xff8fb8, 0xffbe9a, 0xffe08a, 0x8fe0c0, 0x94cef5, 0xc6a4f2};
            for (int i = 0; i <= 13; ++i) {
                double x, y;
                arcPoint(i / 13.0, x, y);
                Rgba c = k.a ? ((i % 2) ? b : a) : hex(rainbow[i % 6]);
                roundGem(cr, x, y, k.a && (i % 2) ? 6 : 9.5, c);
            }
            break;
        }
        case Strand::Bangle:
            arcPath(cr);
            softShadow(cr, 0, 3, 0.15);
            metalStroke(cr, kSilverMetal, 14, cy - 8, cy + 14);
            for (int i = 1; i < 8; ++i) {
                double x, y;
                arcPoint(i / 8.0, x, y);
                roundGem(cr, x, y, 6, i % 2 ? a : b);
            }
            break;
        case Strand::Ribbon: {
            arcPath(cr);
            set(cr, darken(a, 0.25));
            cairo_set_line_width(cr, 18);
            cairo_stroke(cr);
            arcPath(cr);
            set(cr, a);
            cairo_set_line_width(cr, 14);
            cairo_stroke(cr);
            double x, y;
            arcPoint(0.5, x, y);
            for (int s : {-1, 1}) {
                cairo_new_path(cr);
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + s * 14, y - 26, x + s * 34, y - 20, x + s * 32, y);
                cairo_curve_to(cr, x + s * 34, y + 20, x + s * 14, y + 26, x, y);
                fillCandy(cr, a, y - 22, y + 22);
                set(cr, darken(a, 0.3));
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
            roundGem(cr, x, y, 8, palette::kWhite);
            break;
        }
        case Strand::Braid:
            for (int i = 0; i <= 26; ++i) {
                double x, y;
                arcPoint(i / 26.0, x, y);
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, (i % 2 ? 1 : -1) * 0.6);
                ellipse(cr, 0, 0, 9, 5.5);
                fillCandy(cr, i % 2 ? a : b, -5, 5);
                set(cr, darken(i % 2 ? a : b, 0.3));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            break;
        case Strand::Stars:
            arcPath(cr);
            metalStroke(cr, kGoldMetal, 3, cy - 2, cy + 2);
            for (int i = 0; i <= 6; ++i) {
                double x, y;
                arcPoint(i / 6.0, x, y);
                softStar(cr, x, y + 12, 13, 6, 5);
                fillCandy(cr, a, y, y + 24);
                set(cr, darken(a, 0.35));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            break;
        case Strand::Flowers:
            for (int i = 0; i <= 8; ++i) {
                double x, y;
                arcPoint(i / 8.0, x, y);
                flowerHead(cr, x, y, 13, i % 2 ? b : a, palette::kButter);
            }
            break;
        case Strand::Crystals:
            arcPath(cr);
            metalStroke(cr, kSilverMetal, 12, cy - 6, cy + 12);
            for (int i = 0; i <= 16; ++i) {
                double x, y;
                arcPoint(i / 16.0, x, y);
                roundGem(cr, x, y, 5.5, hex(0xe6f6ff));
            }
            break;
    }
}

}  // namespace

void addJewelleryJobs(Jobs& jobs) {
    using icons::kColumnIconSize;
    for (int i = 0; i < 15; ++i) {
        std::string n = std::to_string(i);
        jobs.push_back({"gelnail/ring/" + n + ".png", kRingW, kRingH, [i](cairo_t* cr) { drawRing(cr, i); }});
        jobs.push_back({"gelnail/ring/icon/" + n + ".png", kColumnIconSize, kColumnIconSize, [i](cairo_t* cr) {
                            icons::drawTileIcon(cr, kColumnIconSize, kColumnIconSize, kRingW, kRingH,
                                                [i](cairo_t* c) { drawRing(c, i); });
                        }});
    }
    for (int i = 0; i < 10; ++i) {
        std::string n = std::to_string(i);
        jobs.push_back({"gelnail/bracelet/" + n + ".png", kBraceletW, kBraceletH,
                        [i](cairo_t* cr) { drawBracelet(cr, i); }});
        jobs.push_back({"gelnail/bracelet/icon/" + n + ".png", kColumnIconSize, kColumnIconSize, [i](cairo_t* cr) {
                            // Zoomed on the middle of the strand, where its charm is.
                            icons::drawTileIcon(cr, kColumnIconSize, kColumnIconSize, 150, 110,
                                                [i](cairo_t* c) {
                                                    cairo_translate(c, -55, 0);
                                                    drawBracelet(c, i);
                                                });
                        }});
    }
}
