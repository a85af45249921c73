// The colour wheel of the close-up: its entries "gelnail/color_ld/nail_polish2/N.png", the dial
// behind them "gelnail/color_ld/color_bg.png" (the wheel turns about its centre, entries 156
// units out), the marker "gelnail/color_ld/arrows.png" that points at the chosen entry (it sits
// at (442, 220) on the dial), and the two bottle frames drawn over the polish swatch.
#include <cmath>
#include <string>

#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "polish_pictures.h"
#include "rng.h"

using namespace paint;

namespace {

constexpr int kDialWidth = 480, kDialHeight = 440;
// This is also the middle line of the pale track. At 84 wide the track runs from 114 to 198, just
// inside the dial's radius of 206.
constexpr double kEntryRadius = 156;
constexpr int kArrowsWidth = 60, kArrowsHeight = 150;

// Works from back to front: shadowed disc, double rim, track, dots, hub. Every later part covers
// what lies below it, so moving a step changes what stays visible.
void drawDial(cairo_t* cr) {
    double cx = kDialWidth / 2.0, cy = kDialHeight / 2.0, r = 206;
    circle(cr, cx, cy, r);
    softShadow(cr, 0, 5, 0.2);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 40, cx, cy, r);
    stop(g, 0, palette::kCream);
    stop(g, 0.7, palette::kPinkLight);
    stop(g, 1, lighten(palette::kPink, 0.2));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 8);
    // The rim is stroked twice on one path, so the pink line of 3 runs down the middle of the
    // white line of 8 with 2.5 white on either side.
    cairo_stroke_preserve(cr);
    set(cr, palette::kPinkDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The track the entries run on.
    circle(cr, cx, cy, kEntryRadius);
    set(cr, hex(0xffffff, 0.75));
    cairo_set_line_width(cr, 84);
    cairo_stroke(cr);
    // The two thin circles lie 42, half the track's width, outside and inside its middle line, so
    // they mark its edges.
    circle(cr, cx, cy, kEntryRadius + 42);
    set(cr, withAlpha(palette::kPink, 0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    circle(cr, cx, cy, kEntryRadius - 42);
    cairo_stroke(cr);
    // Little dots between the entry places, and a flower hub.
    for (int i = 0; i < 12; ++i) {
        // The half step puts the dots at 15, 45, 75 degrees and so on, leaving the multiples of 30
        // free.
        double a = (i + 0.5) * M_PI / 6;
        circle(cr, cx + (r - 4) * std::cos(a) * 0.97, cy + (r - 4) * std::sin(a) * 0.97, 3.5);
        set(cr, palette::kWhite);
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        // Each petal is filled and outlined in turn, so it overlaps the one before; the yellow
        // disc then hides where they meet.
        circle(cr, cx + 30 * std::cos(a), cy + 30 * std::sin(a), 22);
        set(cr, palette::kLilacLight);
        cairo_fill_preserve(cr);
        set(cr, palette::kLilac);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    circle(cr, cx, cy, 20);
    fillCandy(cr, palette::kButter, cy - 20, cy + 20);
    // Drops the path that is still there after fillCandy, so nothing drawn later on this context
    // picks it up.
    cairo_new_path(cr);
}

void drawArrows(cairo_t* cr) {
    double cy = kArrowsHeight / 2.0;
    // A rounded triangle pointing left at the chosen entry.
    cairo_new_path(cr);
    cairo_move_to(cr, 8, cy);
    // The lower half repeats these curves mirrored about cy, so any change to the shape has to be
    // made on both sides.
    cairo_curve_to(cr, 20, cy - 14, 36, cy - 24, 48, cy - 28);
    cairo_curve_to(cr, 56, cy - 30, 58, cy - 24, 56, cy - 18);
    cairo_line_to(cr, 56, cy + 18);
    cairo_curve_to(cr, 58, cy + 24, 56, cy + 30, 48, cy + 28);
    cairo_curve_to(cr, 36, cy + 24, 20, cy + 14, 8, cy);
    cairo_close_path(cr);
    // Shadow, fill and outline all use the one path built above, and the stroke finally clears it.
    softShadow(cr, 2, 3, 0.25);
    fillCandy(cr, palette::kPinkDeep, cy - 30, cy + 30);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Curved arrows above and below: "turn me".
    for (int dir : {-1, 1}) {
        cairo_new_path(cr);
        // The sign of dir mirrors everything about the middle: with cy = 75 the tail goes from 35
        // to 9 above and from 115 to 141 below.
        double y0 = cy + dir * 40, y1 = cy + dir * 66;
        cairo_move_to(cr, 34, y0);
        cairo_curve_to(cr, 38, y0 + dir * 12, 34, y1 - dir * 4, 22, y1);
        set(cr, palette::kWhite);
        cairo_set_line_width(cr, 11);
        cairo_stroke_preserve(cr);
        set(cr, palette::kLilacDeep);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_move_to(cr, 14, y1 + dir * 1);
        cairo_line_to(cr, 27, y1 - dir * 10);
        cairo_line_to(cr, 27, y1 + dir * 10);
        cairo_close_path(cr);
        set(cr, palette::kLilacDeep);
        cairo_fill(cr);
    }
}

// Glass and cap of a polish bottle; the body window stays clear so the swatch shows through.
void drawBottleFrame(cairo_t* cr, bool glitter) {
    using namespace polishpic;
    // Turns the swatch's centre into the top left corner of the glass, with 1 unit to spare at the
    // sides and 2 above and below. The next line adds the same margins twice to the size.
    double bx = kSwatchInFrameX - kSwatchWidth / 2.0 - 1, by = kSwatchInFrameY - kSwatchHeight / 2.0 - 2;
    double bw = kSwatchWidth + 2, bh = kSwatchHeight + 4;
    Rgba cap = glitter ? palette::kLilac : palette::kPink;
    // Neck.
    roundedRect(cr, 55, by - 22, 40, 26, 6);
    // The neck runs from by - 22 to by + 4. The cap, drawn next, covers its top 4 units and the
    // glass rim is drawn across its foot.
    fillCandy(cr, hex(0xf4eef6), by - 22, by + 4);
    set(cr, palette::kPlum);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Cap: tall rounded with stripes of light.
    roundedRect(cr, 44, 6, 62, by - 24, 16);
    softShadow(cr, 0, 3, 0.18);
    // The cap's height follows from by, so moving the swatch down stretches it. The strip of light
    // is by - 40 high, which means by must stay above 40.
    fillCandy(cr, cap, 6, by - 18);
    set(cr, darken(cap, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 52, 12, 10, by - 40, 5);
    set(cr, hex(0xffffff, 0.6));
    cairo_fill(cr);
    if (glitter) {
        sparkle(cr, 86, 26, 9, hex(0xffffff));
        sparkle(cr, 78, 54, 6, hex(0xffffff));
    }
    // Glass: rim, shine, a tiny label heart.
    roundedRect(cr, bx, by, bw, bh, 30);
    set(cr, hex(0xffffff, 0.9));
    // Only outlines are drawn for the body, never a fill. White at 7 under plum at 3 leaves 2
    // units of white on each side of the dark line.
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    set(cr, palette::kPlum);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, bx + 18, by + 24);
    cairo_curve_to(cr, bx + 10, by + 50, bx + 10, by + 80, bx + 18, by + bh - 22);
    set(cr, hex(0xffffff, 0.7));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    circle(cr, bx + 30, by + 18, 5);
    set(cr, hex(0xffffff, 0.8));
    cairo_fill(cr);
    // Measured from the lower right corner of the glass, so the heart follows when the swatch size
    // changes.
    heart(cr, bx + bw - 30, by + bh - 28, 20);
    set(cr, hex(0xffffff, 0.85));
    cairo_fill(cr);
    if (glitter) {
        Rng rng(77);
        for (int i = 0; i < 7; ++i)
            sparkle(cr, rng.range(bx + 30, bx + bw - 20), rng.range(by + 30, by + bh - 40), rng.range(4, 8),
                    hex(0xffffff, 0.9));
    }
}

}  // namespace

namespace polishpic {

// Draws one colour as a glossy bead: a white disc with a shadow, then a coloured disc 5 smaller,
// which leaves a white ring. The 6 units outside the white disc give the shadow room.
void drawWheelEntry(cairo_t* cr, int colour) {
    Rgba c = palette::polish(colour);
    double m = kWheelEntrySize / 2.0, r = m - 6;
    circle(cr, m, m, r);
    softShadow(cr, 0, 2, 0.25);
    set(cr, palette::kWhite);
    cairo_fill(cr);
    circle(cr, m, m, r - 5);
    // The inner circle sits up and to the left of the centre, under the highlight, so the bead
    // seems lit from there and darkens towards its rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(m - 9, m - 10, 3, m, m, r);
    stop(g, 0, lighten(c, 0.45));
    stop(g, 0.7, c);
    stop(g, 1, darken(c, 0.22));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, darken(c, 0.25));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, m - 9, m - 11, 10, 6);
    set(cr, hex(0xffffff, 0.8));
    cairo_fill(cr);
    // The thin plum outline comes last, so it lies over the white ring's edge and keeps it visible
    // on pale grounds.
    circle(cr, m, m, r);
    set(cr, withAlpha(palette::kPlum, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace polishpic

void addWheelJobs(Jobs& jobs) {
    using namespace polishpic;
    // The file number is the palette index itself, and i is copied into the job because the
    // picture is drawn after the loop has moved on.
    for (int i = 0; i < palette::kPolishCount; ++i)
        jobs.push_back({"gelnail/color_ld/nail_polish2/" + std::to_string(i) + ".png", kWheelEntrySize,
                        kWheelEntrySize, [i](cairo_t* cr) { drawWheelEntry(cr, i); }});
    jobs.push_back({"gelnail/color_ld/color_bg.png", kDialWidth, kDialHeight, drawDial});
    jobs.push_back({"gelnail/color_ld/arrows.png", kArrowsWidth, kArrowsHeight, drawArrows});
    // The frame needs an extra argument that a job does not pass, so small wrappers choose between
    // the plain bottle, number 1, and the glitter one, number 2.
    jobs.push_back({"gelnail/color_ld/nail_1.png", kFrameWidth, kFrameHeight,
                    [](cairo_t* cr) { drawBottleFrame(cr, false); }});
    jobs.push_back({"gelnail/color_ld/nail_2.png", kFrameWidth, kFrameHeight,
                    [](cairo_t* cr) { drawBottleFrame(cr, true); }});
}
