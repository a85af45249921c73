// The 24 nail decorations "gelnail/deco/N.png" (140 x 120, centred on (70, 60), where the game
// tests whether a dropped decoration still lies on the nail) and their icons
// "gelnail/deco/icon/N.png". Gems and pearls get facets and a bright highlight.
#include <cmath>
#include <string>

#include "icons.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "rng.h"

using namespace paint;

namespace {

constexpr int kW = 140, kH = 120;
// These are half of kW and kH. The shapes below are written as offsets from this point, so a new
// canvas size needs a new centre too.
constexpr double CX = 70, CY = 60;

// A faceted gem cut in the current path's shape: body gradient, inner table, glints.
void facetedFill(cairo_t* cr, const Rgba& c, double cx, double cy, double r) {
    // The caller leaves its shape as the current path, and the shadow must keep it, because the
    // fill and the clip below still use it. The radius r does not shape the gem; it scales the
    // gradient, the rays and the glints.
    softShadow(cr, 0, 3, 0.25);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    stop(g, 0, lighten(c, 0.6));
    stop(g, 0.45, c);
    stop(g, 1, darken(c, 0.35));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Cairo holds its own reference to the source pattern, so ours can be released straight after
    // use.
    cairo_pattern_destroy(g);
    cairo_save(cr);
    // The clip trims the rays to the gem's shape, whatever that is; the restore further down lifts
    // it again before the glints are drawn.
    cairo_clip_preserve(cr);
    // Facet lines from the centre.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 8; ++i) {
        // Eight rays 45 degrees apart, turned by 22.5 so that none runs straight up or sideways.
        // They reach 2 * r, past the edge: with r = 40 they end 80 from the centre, while the
        // marquise's tips are 62 away.
        double a = i * M_PI / 4 + M_PI / 8;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 2 * r * std::cos(a), cy + 2 * r * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    set(cr, darken(c, 0.4));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipse(cr, cx - r * 0.3, cy - r * 0.35, r * 0.25, r * 0.13);
    set(cr, hex(0xffffff, 0.9));
    cairo_fill(cr);
    sparkle(cr, cx + r * 0.45, cy - r * 0.5, r * 0.35, hex(0xffffff));
}

void gemRound(cairo_t* cr, const Rgba& c) {
    roundGem(cr, CX, CY, 40, c);
    sparkle(cr, CX + 34, CY - 30, 12, hex(0xffffff));
}

void gemHeart(cairo_t* cr, const Rgba& c) {
    heart(cr, CX, CY + 2, 92);
    facetedFill(cr, c, CX, CY, 44);
}

void gemSquare(cairo_t* cr, const Rgba& c) {
    roundedRect(cr, CX - 38, CY - 38, 76, 76, 16);
    facetedFill(cr, c, CX, CY, 40);
    // The table is laid over the finished gem, glints included, so its thin white also veils the
    // bright spot at the upper left.
    roundedRect(cr, CX - 20, CY - 20, 40, 40, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
}

void gemTeardrop(cairo_t* cr, const Rgba& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, CX, CY - 50);
    cairo_curve_to(cr, CX + 20, CY - 24, CX + 40, CY - 2, CX + 40, CY + 18);
    cairo_curve_to(cr, CX + 40, CY + 42, CX + 22, CY + 52, CX, CY + 52);
    cairo_curve_to(cr, CX - 22, CY + 52, CX - 40, CY + 42, CX - 40, CY + 18);
    cairo_curve_to(cr, CX - 40, CY - 2, CX - 20, CY - 24, CX, CY - 50);
    cairo_close_path(cr);
    // The drop runs from CY - 50 to CY + 52 but is widest at CY + 18, so the shading is centred at
    // CY + 12, in the round body, instead of halfway up.
    facetedFill(cr, c, CX, CY + 12, 40);
}

void gemMarquise(cairo_t* cr, const Rgba& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, CX - 62, CY);
    // The curve does not reach its control points: with both at CY - 40 it peaks at three quarters
    // of that, CY - 30. The gem is therefore 124 wide and 60 high.
    cairo_curve_to(cr, CX - 30, CY - 40, CX + 30, CY - 40, CX + 62, CY);
    cairo_curve_to(cr, CX + 30, CY + 40, CX - 30, CY + 40, CX - 62, CY);
    cairo_close_path(cr);
    facetedFill(cr, c, CX, CY, 40);
}

void gemStar(cairo_t* cr, const Rgba& c) {
    softStar(cr, CX, CY + 4, 54, 26, 5);
    facetedFill(cr, c, CX, CY + 4, 42);
}

// The colour is ignored, but the parameter has to stay so that the function fits the pointer in
// Deco.
void pearlOne(cairo_t* cr, const Rgba&) { pearl(cr, CX, CY, 40); }

void pearlTrio(cairo_t* cr, const Rgba&) {
    pearl(cr, CX - 38, CY + 10, 24);
    pearl(cr, CX + 38, CY + 10, 24);
    // Drawn last, so that the middle pearl lies on top wherever it meets the two at the sides.
    pearl(cr, CX, CY - 8, 30);
}

void bow(cairo_t* cr, const Rgba& c) {
    // Multiplying the x offsets by s mirrors one set of numbers: -1 gives the left loop and tail,
    // 1 the right.
    for (int s : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, CX, CY);
        cairo_curve_to(cr, CX + s * 30, CY - 50, CX + s * 70, CY - 40, CX + s * 62, CY);
        cairo_curve_to(cr, CX + s * 70, CY + 40, CX + s * 30, CY + 50, CX, CY);
        cairo_close_path(cr);
        softShadow(cr, 0, 3, 0.2);
        // The outline stroked next reuses this path, so the shadow and the fill must both leave it
        // in place.
        fillCandy(cr, c, CY - 45, CY + 45);
        set(cr, darken(c, 0.3));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Ribbon tails.
        cairo_new_path(cr);
        cairo_move_to(cr, CX + s * 6, CY + 8);
        cairo_line_to(cr, CX + s * 26, CY + 50);
        cairo_line_to(cr, CX + s * 14, CY + 46);
        cairo_line_to(cr, CX + s * 8, CY + 56);
        // The minus sign takes this corner 4 past the middle, so the two tails cross. The crossing
        // at CY + 10 is hidden by the knot, which reaches down to CY + 16.
        cairo_line_to(cr, CX - s * 4, CY + 10);
        cairo_close_path(cr);
        fillCandy(cr, darken(c, 0.08), CY, CY + 56);
        set(cr, darken(c, 0.3));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, CX + s * 12, CY - 14);
        cairo_curve_to(cr, CX + s * 30, CY - 30, CX + s * 46, CY - 24, CX + s * 48, CY - 10);
        set(cr, hex(0xffffff, 0.6));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    // The knot comes after both sides because it covers the point where the loops start and the
    // upper ends of the tails.
    roundedRect(cr, CX - 14, CY - 16, 28, 32, 10);
    fillCandy(cr, c, CY - 16, CY + 16);
    set(cr, darken(c, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void puffyHeart(cairo_t* cr, const Rgba& c) {
    heart(cr, CX, CY + 2, 96);
    softShadow(cr, 0, 3, 0.22);
    // The small inner circle sits up and to the left of the outer one, which moves the lightest
    // spot off centre and makes the heart look domed.
    cairo_pattern_t* g = cairo_pattern_create_radial(CX - 18, CY - 18, 4, CX, CY, 60);
    stop(g, 0, lighten(c, 0.6));
    stop(g, 0.6, c);
    stop(g, 1, darken(c, 0.25));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, darken(c, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipse(cr, CX - 22, CY - 16, 12, 7);
    set(cr, hex(0xffffff, 0.85));
    cairo_fill(cr);
}

// Sets n petals on a ring of radius r, each reaching pr to either side of the ring, then covers
// their inner ends with a disc of 0.62 * r. For the daisy (r = 30, pr = 22) the petals run from 8
// to 52 from the centre and the disc reaches 18.6.
void petals(cairo_t* cr, int n, double r, double pr, const Rgba& petal, const Rgba& middle, bool notch) {
    for (int i = 0; i < n; ++i) {
        // Since y grows downwards, starting at -90 degrees puts the first petal at the top; five
        // petals then follow at steps of 72 degrees.
        double a = i * 2 * M_PI / n - M_PI / 2;
        cairo_save(cr);
        cairo_translate(cr, CX + r * std::cos(a), CY + r * std::sin(a));
        // The extra quarter turn makes local -y point away from the flower's centre. The gradient
        // and the notch rely on this: +pr is the inner end, -pr the tip.
        cairo_rotate(cr, a + M_PI / 2);
        ellipse(cr, 0, 0, pr * 0.62, pr);
        // A shadow under a later petal would fall on the neighbour already drawn, so just the
        // first one gets it.
        if (i == 0) softShadow(cr, 0, 2, 0.1);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, pr, 0, -pr);
        stop(g, 0, lighten(petal, 0.5));
        stop(g, 1, petal);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        set(cr, darken(petal, 0.25));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (notch) {
            // The stroke before this emptied the path, so the small V starts afresh. With pr = 28
            // it dips from -27 to -21, just inside the tip.
            cairo_move_to(cr, -4, -pr + 1);
            cairo_line_to(cr, 0, -pr + 7);
            cairo_line_to(cr, 4, -pr + 1);
            set(cr, darken(petal, 0.25));
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    circle(cr, CX, CY, r * 0.62);
    cairo_pattern_t* g = cairo_pattern_create_radial(CX - 4, CY - 4, 1, CX, CY, r * 0.62);
    stop(g, 0, lighten(middle, 0.5));
    stop(g, 1, middle);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, darken(middle, 0.25));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void daisy(cairo_t* cr, const Rgba&) { petals(cr, 10, 30, 22, hex(0xffffff), palette::kButter, false); }
void sakura(cairo_t* cr, const Rgba& c) { petals(cr, 5, 26, 28, c, hex(0xffe9a8), true); }
void sunflower(cairo_t* cr, const Rgba&) { petals(cr, 12, 32, 20, hex(0xffcf4f), hex(0xb07040), false); }

void butterfly(cairo_t* cr, const Rgba& c) {
    for (int s : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, CX, CY);
        // The mirroring comes after the move to the centre, so the wing flips about CX. From here
        // to the restore, coordinates are relative to the centre, including the fill's top and
        // bottom.
        cairo_scale(cr, s, 1);
        cairo_new_path(cr);
        cairo_move_to(cr, 2, -4);
        cairo_curve_to(cr, 20, -56, 70, -52, 62, -16);
        cairo_curve_to(cr, 58, 0, 30, 4, 4, 2);
        cairo_close_path(cr);
        softShadow(cr, 0, 2, 0.15);
        fillCandy(cr, c, -50, 4);
        set(cr, darken(c, 0.35));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 4, 4);
        cairo_curve_to(cr, 40, 6, 52, 30, 36, 44);
        cairo_curve_to(cr, 24, 54, 8, 36, 3, 10);
        cairo_close_path(cr);
        fillCandy(cr, lighten(c, 0.3), 4, 50);
        set(cr, darken(c, 0.35));
        // The line width of 2.5 set for the upper wing still holds here.
        cairo_stroke(cr);
        circle(cr, 38, -22, 9);
        set(cr, hex(0xffffff, 0.8));
        cairo_fill(cr);
        circle(cr, 24, 26, 6);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    ellipse(cr, CX, CY + 4, 6, 26);
    set(cr, palette::kPlum);
    cairo_fill(cr);
    // The feelers start at CY - 20, just inside the body's top at CY - 22, so no gap shows. They
    // also keep the body's plum as their colour.
    cairo_move_to(cr, CX - 2, CY - 20);
    cairo_curve_to(cr, CX - 6, CY - 36, CX - 14, CY - 44, CX - 20, CY - 46);
    cairo_move_to(cr, CX + 2, CY - 20);
    cairo_curve_to(cr, CX + 6, CY - 36, CX + 14, CY - 44, CX + 20, CY - 46);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void crown(cairo_t* cr, const Rgba& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, CX - 50, CY + 30);
    cairo_line_to(cr, CX - 56, CY - 22);
    cairo_line_to(cr, CX - 26, CY + 2);
    cairo_line_to(cr, CX, CY - 38);
    cairo_line_to(cr, CX + 26, CY + 2);
    cairo_line_to(cr, CX + 56, CY - 22);
    cairo_line_to(cr, CX + 50, CY + 30);
    cairo_close_path(cr);
    softShadow(cr, 0, 3, 0.22);
    // The crown itself stays gold; the table's colour goes to the large middle gem alone.
    fillCandy(cr, palette::kGold, CY - 38, CY + 30);
    set(cr, darken(palette::kGold, 0.35));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, CX - 52, CY + 24, 104, 16, 6);
    fillCandy(cr, palette::kGold, CY + 24, CY + 40);
    set(cr, darken(palette::kGold, 0.35));
    cairo_stroke(cr);
    for (double x : {-56.0, 0.0, 56.0}) {
        // Each ball sits 2 above its point: -40 over the middle one at -38, -24 over the outer
        // ones at -22. Comparing with 0 is exact because the values are literals.
        circle(cr, CX + x, CY + (x == 0 ? -40 : -24), 7);
        set(cr, palette::kWhite);
        cairo_fill(cr);
    }
    roundGem(cr, CX, CY + 8, 11, c);
    roundGem(cr, CX - 30, CY + 32, 6, palette::kSkyDeep);
    roundGem(cr, CX + 30, CY + 32, 6, palette::kMintDeep);
}

void moonStar(cairo_t* cr, const Rgba& c) {
    // The moon is built on a layer of its own, so that clearing the bite removes part of the disc
    // and nothing already on the canvas.
    cairo_push_group(cr);
    circle(cr, CX - 8, CY, 44);
    fillCandy(cr, palette::kButter, CY - 44, CY + 44);
    // The fill leaves the disc in the path. Without a new path, the clearing below would take the
    // disc away along with the bite.
    cairo_new_path(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, CX + 16, CY - 10, 38);
    cairo_fill(cr);
    // Popping the group also brings back the drawing state from before it, so the clear operator
    // does not reach the paint and the star.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    softStar(cr, CX + 34, CY + 8, 22, 10, 5);
    fillCandy(cr, c, CY - 14, CY + 30);
    set(cr, darken(c, 0.3));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    sparkle(cr, CX + 44, CY - 34, 9, hex(0xffffff));
}

void rainbowArc(cairo_t* cr, const Rgba&) {
    const uint32_t bands[] = {0xff8fb8, 0xffbe9a, 0xffe08a, 0x8fe0c0, 0x94cef5, 0xc6a4f2};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // From pi to 2 * pi is the upper half, as y grows downwards. The radii fall by 8, from 58
        // to 18, while the lines are 8.5 wide, so neighbouring bands overlap a little and leave no
        // gaps.
        cairo_arc(cr, CX, CY + 30, 58 - i * 8, M_PI, 2 * M_PI);
        set(cr, hex(bands[i]));
        cairo_set_line_width(cr, 8.5);
        cairo_stroke(cr);
    }
    for (int s : {-1, 1}) {
        // Three puffs share one path and are filled together, the middle one raised by 6. The
        // outermost edge lies at 46 + 12 + 11 = 69 from CX, which leaves 1 to the canvas edge.
        for (int k = 0; k < 3; ++k) circle(cr, CX + s * 46 + (k - 1) * 12, CY + 34 - (k == 1 ? 6 : 0), 11);
        set(cr, palette::kWhite);
        cairo_fill_preserve(cr);
        set(cr, palette::kSkyLight);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void cherries(cairo_t* cr, const Rgba&) {
    cairo_new_path(cr);
    // Both stems end at the same point and are drawn before the fruit, so the cherries cover their
    // lower ends.
    cairo_move_to(cr, CX - 22, CY + 20);
    cairo_curve_to(cr, CX - 18, CY - 10, CX - 4, CY - 30, CX + 8, CY - 44);
    cairo_move_to(cr, CX + 24, CY + 16);
    cairo_curve_to(cr, CX + 22, CY - 10, CX + 14, CY - 30, CX + 8, CY - 44);
    set(cr, hex(0x5fae5a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, CX + 24, CY - 44, 16, 7);
    set(cr, hex(0x7fd08a));
    cairo_fill(cr);
    roundGem(cr, CX - 22, CY + 28, 22, hex(0xe8323c));
    roundGem(cr, CX + 24, CY + 24, 22, hex(0xe8323c));
}

void strawberry(cairo_t* cr, const Rgba&) {
    cairo_new_path(cr);
    cairo_move_to(cr, CX, CY + 50);
    cairo_curve_to(cr, CX - 30, CY + 36, CX - 46, CY - 4, CX - 36, CY - 26);
    cairo_curve_to(cr, CX - 20, CY - 40, CX + 20, CY - 40, CX + 36, CY - 26);
    cairo_curve_to(cr, CX + 46, CY - 4, CX + 30, CY + 36, CX, CY + 50);
    cairo_close_path(cr);
    softShadow(cr, 0, 3, 0.2);
    fillCandy(cr, hex(0xff5c7a), CY - 40, CY + 50);
    set(cr, hex(0xc93a5a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The generator is made anew with the same seed at each call, so the picture and its icon get
    // the same pattern of pips.
    Rng rng(5);
    for (int i = 0; i < 14; ++i) {
        double x = CX + rng.range(-26, 26), y = CY + rng.range(-20, 32);
        ellipse(cr, x, y, 2, 3.2);
        set(cr, hex(0xfff2a8));
        cairo_fill(cr);
    }
    for (int i = 0; i < 5; ++i) {
        // Five leaves fan over the upper half in steps of 45 degrees; the third, at 270, is turned
        // by a full circle and so points straight up. Each reaches 1 past the pivot, which joins
        // them there.
        double a = M_PI + i * M_PI / 4;
        cairo_save(cr);
        cairo_translate(cr, CX, CY - 34);
        cairo_rotate(cr, a + M_PI / 2);
        ellipse(cr, 0, -12, 6, 13);
        set(cr, hex(0x6cc46f));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void rhinestones(cairo_t* cr, const Rgba& c) {
    const double pts[][3] = {{0, 0, 20},   {-34, -18, 13}, {32, -20, 14}, {-36, 24, 12}, {34, 22, 13},
                             {0, -38, 10}, {0, 38, 10},    {-56, 2, 8},   {56, 0, 8}};
    // Rows hold x offset, y offset and size. Just the middle stone, at 20, passes the limit of 15
    // and takes the full colour; the others are lightened.
    for (const auto& p : pts) roundGem(cr, CX + p[0], CY + p[1], p[2], p[2] > 15 ? c : lighten(c, 0.35));
}

void diamond(cairo_t* cr, const Rgba&) {
    Rgba c = hex(0xdff4ff);
    cairo_new_path(cr);
    cairo_move_to(cr, CX - 48, CY - 16);
    cairo_line_to(cr, CX - 28, CY - 40);
    cairo_line_to(cr, CX + 28, CY - 40);
    cairo_line_to(cr, CX + 48, CY - 16);
    cairo_line_to(cr, CX, CY + 48);
    cairo_close_path(cr);
    softShadow(cr, 0, 3, 0.25);
    fillCandy(cr, c, CY - 40, CY + 48);
    set(cr, hex(0x7fb6d9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, CX - 48, CY - 16);
    cairo_line_to(cr, CX + 48, CY - 16);
    cairo_move_to(cr, CX - 28, CY - 40);
    // One unbroken line runs from the upper left corner down to the point and back up to the upper
    // right.
    cairo_line_to(cr, CX - 14, CY - 16);
    cairo_line_to(cr, CX, CY + 48);
    cairo_line_to(cr, CX + 14, CY - 16);
    cairo_line_to(cr, CX + 28, CY - 40);
    cairo_move_to(cr, CX - 14, CY - 16);
    cairo_line_to(cr, CX, CY - 40);
    cairo_line_to(cr, CX + 14, CY - 16);
    set(cr, hex(0x9fcbe6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    sparkle(cr, CX + 30, CY - 38, 16, hex(0xffffff));
    sparkle(cr, CX - 20, CY + 4, 8, hex(0xffffff));
}

// Plain function pointers, so a drawing function cannot carry state and its variants have to come
// from the colour, given as 0xRRGGBB. Functions that ignore the colour have 0 in the table.
struct Deco {
    void (*draw)(cairo_t*, const Rgba&);
    uint32_t colour;
};

// The position is the N in the file names, so reordering rows changes which picture a number
// stands for. The size is fixed: a missing row would still compile but leave a null pointer for
// drawDeco to call.
const Deco kDecos[24] = {
    {gemRound, 0xff5c8a},
    {gemRound, 0x38ade6},
    {gemHeart, 0xff6b8f},
    {gemSquare, 0x9b72d9},
    {gemTeardrop, 0x45bf95},
    {gemStar, 0xf4c45a},
    {pearlOne, 0},
    {pearlTrio, 0},
    {bow, 0xff8fb8},
    {bow, 0xb89af0},
    {puffyHeart, 0xff8fb8},
    {puffyHeart, 0xe8323c},
    {daisy, 0},
    {sakura, 0xffb6d2},
    {sunflower, 0},
    {butterfly, 0x94cef5},
    {crown, 0xff5c8a},
    {moonStar, 0xffcf4f},
    {rainbowArc, 0},
    {cherries, 0},
    {strawberry, 0},
    {rhinestones, 0xc6a4f2},
    {gemMarquise, 0x56d0cc},
    {diamond, 0},
};

// The index is not checked and must be from 0 to 23.
void drawDeco(cairo_t* cr, int n) { kDecos[n].draw(cr, hex(kDecos[n].colour)); }

}  // namespace

void addDecorationJobs(Jobs& jobs) {
    for (int i = 0; i < 24; ++i) {
        std::string n = std::to_string(i);
        // The drawing happens later, when the job's function is called, so i is captured by value;
        // the loop variable is gone by then.
        jobs.push_back({"gelnail/deco/" + n + ".png", kW, kH, [i](cairo_t* cr) { drawDeco(cr, i); }});
        jobs.push_back({"gelnail/deco/icon/" + n + ".png", icons::kPanelIconWidth, icons::kPanelIconHeight,
                        [i](cairo_t* cr) {
                            // The icon reuses the full drawing through a callback, with kW and kH
                            // telling the helper the size that drawing is made for.
                            icons::drawTileIcon(cr, icons::kPanelIconWidth, icons::kPanelIconHeight, kW, kH,
                                                [i](cairo_t* c) { drawDeco(c, i); });
                        }});
    }
}
