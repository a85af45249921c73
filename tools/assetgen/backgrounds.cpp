// Full-screen backgrounds "bg/*.jpg". The game shows them unscaled, centred on the screen, so
// they are 720 x 1520: as wide as a 3:4 tablet's screen (720 design units) and taller than a
// 9:21 phone's (1,493). The 640 x 960 design frame is their middle (design (x, y) is pixel
// (x + 40, 1240 - y)).
#include <cairo.h>

#include <cmath>
#include <string>

#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "rng.h"

using namespace paint;

namespace {

constexpr int kW = 720, kH = 1520;
double px(double x) { return x + 40; }
// Both frames share their middle, design y 480 at pixel 760, and the subtraction turns y-up into
// y-down: py(980) is 260 and py(120) is 1120.
double py(double y) { return kH / 2 + 480 - y; }

void gradient(cairo_t* cr, const Rgba& top, const Rgba& mid, const Rgba& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kH);
    stop(g, 0, top);
    stop(g, 0.5, mid);
    stop(g, 1, bottom);
    cairo_set_source(cr, g);
    // Paint covers the whole canvas, so a gradient has to come before anything else in a picture
    // or it would hide it.
    cairo_paint(cr);
    // Cairo took its own reference when the pattern became the source, so ours can be dropped as
    // soon as the drawing is done.
    cairo_pattern_destroy(g);
}

void bokeh(cairo_t* cr, uint64_t seed, int count, const Rgba& c) {
    // The scatters in this file are given different seeds, so that two of them in one picture do
    // not walk through the same run of positions.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Three draws per spot, in this order; adding or reordering a draw would move the later
        // spots too.
        double x = rng.range(0, kW), y = rng.range(0, kH), r = rng.range(18, 70);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        // The alpha falls slowly to 0.18 at four fifths of the radius and then quickly to 0, which
        // gives a disc with a soft rim: for r = 50 the fade runs from 40 to 50 pixels.
        stop(g, 0, withAlpha(c, 0.28));
        stop(g, 0.8, withAlpha(c, 0.18));
        stop(g, 1, withAlpha(c, 0));
        cairo_set_source(cr, g);
        circle(cr, x, y, r);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void sprinkleSparkles(cairo_t* cr, uint64_t seed, int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
        sparkle(cr, rng.range(0, kW), rng.range(0, kH), rng.range(6, 14), hex(0xffffff, 0.85));
}

void scatterHearts(cairo_t* cr, uint64_t seed, int count, const Rgba& c) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        double x = rng.range(0, kW), y = rng.range(0, kH);
        // The origin moves to the heart's own spot first, so the tilt of up to 0.4 radians (about
        // 23 degrees) turns it in place and not around the canvas corner.
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(-0.4, 0.4));
        heart(cr, 0, 0, rng.range(18, 40));
        set(cr, withAlpha(c, rng.range(0.25, 0.5)));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void clouds(cairo_t* cr, uint64_t seed, int count, double yMin, double yMax) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(-40, kW + 40), y = rng.range(yMin, yMax), s = rng.range(0.7, 1.3);
        // The five puffs are gathered in one path and filled once. Filled one by one, their
        // overlaps would add up and show as brighter patches in the 0.7 white.
        cairo_new_path(cr);
        // Puffs sit 36 apart times the scale, the middle one larger and raised. At s = 1 the radii
        // are 30, 30, 44, 30, 30, and the cloud spans x - 102 to x + 102.
        for (int k = 0; k < 5; ++k)
            circle(cr, x + (k - 2) * 36 * s, y - ((k % 2) ? 18 : 0) * s - (k == 2 ? 16 * s : 0),
                   (30 + (k == 2 ? 14 : 0)) * s);
        set(cr, hex(0xffffff, 0.7));
        cairo_fill(cr);
    }
}

// Vertical wallpaper stripes over the top and a table top with a soft cloth below.
void room(cairo_t* cr, const Rgba& wall, const Rgba& stripe, const Rgba& table, double tableTop) {
    set(cr, wall);
    cairo_paint(cr);
    // Ten stripes, from x = 0 to 648, run the full height; the table is painted over their lower
    // part afterwards.
    for (double x = 0; x < kW; x += 72) {
        cairo_rectangle(cr, x, 0, 30, kH);
        set(cr, withAlpha(stripe, 0.35));
        cairo_fill(cr);
    }
    double top = py(tableTop);
    cairo_rectangle(cr, 0, top, kW, kH - top);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, kH);
    stop(g, 0, lighten(table, 0.25));
    stop(g, 1, darken(table, 0.05));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A darker strip laid across the join, from 10 above the table's top to 4 below it, forms the
    // table's edge.
    cairo_rectangle(cr, 0, top - 10, kW, 14);
    set(cr, darken(table, 0.12));
    cairo_fill(cr);
}

// "Glimmerly" in round letters of alternating pastels with a white and plum outline.
void logo(cairo_t* cr, double cx, double cy, double size) {
    const char* text = "Glimmerly";
    const Rgba colours[] = {palette::kPinkDeep, palette::kLilacDeep, palette::kSkyDeep, palette::kMintDeep,
                            hex(0xff9a5c)};
    cairo_save(cr);
    cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Subtracting the bearing centres the ink of the word, not its pen origin, on cx; y is the
    // baseline.
    double x = cx - ext.width / 2 - ext.x_bearing, y = cy + ext.height / 2;
    // Each pass draws the whole word before the next starts, so one letter's outline cannot cover
    // its neighbour's fill. At size 118 the plum stroke reaches about 13 pixels out from the
    // letter edge and the white about 7.7, leaving a plum rim of some 5 pixels.
    for (int pass = 0; pass < 3; ++pass) {
        // Restarting the pen and deriving the bob from the index alone keeps the three passes
        // exactly on top of each other.
        double pen = x;
        for (int i = 0; text[i]; ++i) {
            // Cairo wants a terminated string, so each letter is wrapped in one. Taking single
            // bytes works because the text is plain ASCII.
            char one[2] = {text[i], 0};
            cairo_text_extents_t e;
            cairo_text_extents(cr, one, &e);
            double bob = (i % 2 ? -1 : 1) * size * 0.04;
            cairo_new_path(cr);
            cairo_move_to(cr, pen, y + bob);
            cairo_text_path(cr, one);
            if (pass == 0) {
                set(cr, palette::kPlum);
                cairo_set_line_width(cr, size * 0.22);
                cairo_stroke(cr);
            } else if (pass == 1) {
                set(cr, palette::kWhite);
                cairo_set_line_width(cr, size * 0.13);
                cairo_stroke(cr);
            } else {
                cairo_pattern_t* g = cairo_pattern_create_linear(0, y - size * 0.8, 0, y);
                // Nine letters share five colours, so the sixth letter starts the cycle again; the
                // gradient runs from a lighter tint at the top to the full colour at the baseline.
                stop(g, 0, lighten(colours[i % 5], 0.45));
                stop(g, 1, colours[i % 5]);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            pen += e.x_advance;
        }
    }
    sparkle(cr, x + ext.width + 14, cy - ext.height * 0.6, size * 0.22, palette::kButter);
    sparkle(cr, x - 12, cy + ext.height * 0.2, size * 0.14, palette::kWhite);
    cairo_restore(cr);
}

void polishShelf(cairo_t* cr, double y) {
    // A row of polish bottles standing on a shelf.
    cairo_rectangle(cr, 0, y, kW, 22);
    set(cr, hex(0xf3c6a8));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, y + 22, kW, 8);
    set(cr, hex(0xd99f84));
    cairo_fill(cr);
    // One polish number per bottle; the loop below runs to 9 and must match this list's length.
    const int colours[] = {0, 7, 13, 19, 3, 12, 21, 15, 5};
    for (int i = 0; i < 9; ++i) {
        // Centres run from 44 to 684, so the 52-wide bodies stay between 18 and 710 on the
        // 720-wide canvas. Heights repeat as 70, 80, 90, and y - h keeps every base on the shelf's
        // top.
        double x = 44 + i * 80, h = 70 + (i % 3) * 10;
        Rgba c = palette::polish(colours[i]);
        roundedRect(cr, x - 26, y - h, 52, h, 14);
        softShadow(cr, 0, 3, 0.15);
        fillCandy(cr, c, y - h, y);
        set(cr, darken(c, 0.3));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The cap is 42 high but starts only 40 above the body, so it overlaps by 2 and leaves no
        // gap at the neck.
        roundedRect(cr, x - 12, y - h - 40, 24, 42, 7);
        fillCandy(cr, palette::kWhite, y - h - 40, y - h);
        set(cr, palette::kPlum);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        roundedRect(cr, x - 18, y - h + 10, 8, h - 24, 4);
        set(cr, hex(0xffffff, 0.5));
        cairo_fill(cr);
    }
}

// A pink gingham cloth from `top` down, with a scalloped edge.
void tablecloth(cairo_t* cr, double top) {
    cairo_rectangle(cr, 0, top, kW, kH - top);
    set(cr, hex(0xfff4f7));
    cairo_fill(cr);
    const double s = 36;
    // Translucent columns here and rows below, 36 wide with 36 between, make the gingham: where
    // they cross, the two 0.28 layers build up to about 0.48.
    for (double x = 0; x < kW; x += 2 * s) {
        cairo_rectangle(cr, x, top, s, kH - top);
        set(cr, withAlpha(palette::kPink, 0.28));
        cairo_fill(cr);
    }
    for (double y = top + 20; y < kH; y += 2 * s) {
        cairo_rectangle(cr, 0, y, kW, s);
        set(cr, withAlpha(palette::kPink, 0.28));
        cairo_fill(cr);
    }
    // Scallops of radius 20 stand 40 apart, so neighbours just touch, and the loop runs past the
    // width to finish the right edge. They come after the checks, which would otherwise tint them.
    for (double x = 0; x < kW + 30; x += 40) {
        circle(cr, x, top + 4, 20);
        set(cr, palette::kWhite);
        cairo_fill(cr);
        circle(cr, x, top + 8, 5);
        set(cr, withAlpha(palette::kPink, 0.7));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, top - 6, kW, 10);
    set(cr, withAlpha(palette::kPinkDeep, 0.5));
    cairo_fill(cr);
}

void drawHome(cairo_t* cr) {
    gradient(cr, palette::kSkyLight, palette::kPinkLight, palette::kLilacLight);
    bokeh(cr, 1, 26, palette::kWhite);
    clouds(cr, 2, 6, py(1000), py(700));
    scatterHearts(cr, 3, 18, palette::kPink);
    sprinkleSparkles(cr, 4, 40);
    // A glowing circle behind the play button.
    cairo_pattern_t* g = cairo_pattern_create_radial(px(320), py(430), 60, px(320), py(430), 260);
    stop(g, 0, hex(0xffffff, 0.8));
    stop(g, 1, hex(0xffffff, 0));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    logo(cr, px(320), py(760), 118);
    // The shelf boards fill 1090 to 1120, which is where the cloth begins. The cloth has to
    // follow, since its hem and scallops reach up over the shelf's lower board.
    polishShelf(cr, py(150));
    tablecloth(cr, py(120));
}

void drawSelect(cairo_t* cr) {
    room(cr, palette::kPinkLight, palette::kWhite, hex(0xffe3cf), 980);
    // The cloth mat the hand lies on.
    roundedRect(cr, px(50), py(900), 540, 1100, 60);
    set(cr, withAlpha(palette::kMint, 0.55));
    cairo_fill_preserve(cr);
    set(cr, palette::kWhite);
    double dash[] = {12, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Dashes are part of the context's state and nothing here saves it, so they are cleared to
    // keep later strokes solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    bokeh(cr, 11, 14, palette::kWhite);
    sprinkleSparkles(cr, 12, 18);
}

void drawMake(cairo_t* cr) {
    gradient(cr, palette::kLilacLight, palette::kPinkLight, palette::kLilacLight);
    Rng rng(21);
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 10; ++col) {
            // Odd rows shift by half a column for a staggered pattern. Rows reach y = 1508 and
            // columns at least x = 720, enough to cover the canvas.
            double x = col * 80 + (row % 2) * 40, y = row * 52;
            circle(cr, x, y, 7);
            set(cr, hex(0xffffff, 0.55));
            cairo_fill(cr);
        }
    bokeh(cr, 22, 18, palette::kWhite);
    sprinkleSparkles(cr, 23, 26);
}

void drawGelnail(cairo_t* cr) {
    gradient(cr, palette::kMintLight, palette::kCream, palette::kPeachLight);
    bokeh(cr, 31, 20, palette::kWhite);
    sprinkleSparkles(cr, 32, 22);
}

// Numbers 0 to 2 have their own case and any other value gets the garden, which is how show 3 is
// drawn.
void drawShow(cairo_t* cr, int n) {
    switch (n) {
    case 0:  // pink hearts
        gradient(cr, palette::kPinkLight, hex(0xffeaf2), palette::kPinkLight);
        scatterHearts(cr, 41, 46, palette::kPink);
        bokeh(cr, 42, 20, palette::kWhite);
        break;
    case 1: {  // sky with a rainbow
        gradient(cr, palette::kSky, palette::kSkyLight, palette::kMintLight);
        const uint32_t bands[] = {0xff8fb8, 0xffbe9a, 0xffe08a, 0x8fe0c0, 0x94cef5, 0xc6a4f2};
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            // From pi to 2 pi is the upper half circle when y points down. Radii drop by 34, the
            // same as the line width, so the bands meet without gaps: 520, 486 and so on to 350.
            // All but the last are wider than the half canvas of 360 and run off its sides.
            cairo_arc(cr, kW / 2.0, py(260), 520 - i * 34, M_PI, 2 * M_PI);
            set(cr, withAlpha(hex(bands[i]), 0.75));
            cairo_set_line_width(cr, 34);
            cairo_stroke(cr);
        }
        clouds(cr, 43, 9, py(1100), py(100));
        break;
    }
    case 2:  // lilac night with stars
        gradient(cr, hex(0x6d5aa8), palette::kLilac, hex(0xf0c6e8));
        sprinkleSparkles(cr, 44, 90);
        bokeh(cr, 45, 16, palette::kPinkLight);
        break;
    default:  // a mint garden of flowers
        gradient(cr, palette::kMintLight, hex(0xf3fff8), palette::kMint);
        {
            Rng rng(46);
            for (int i = 0; i < 40; ++i) {
                double x = rng.range(0, kW), y = rng.range(0, kH), r = rng.range(14, 30);
                Rgba c = (i % 3 == 0) ? palette::kPink : (i % 3 == 1) ? palette::kLilac : palette::kButter;
                // Petals lie 0.6 r out with radius 0.48 r, so neighbours overlap; a single fill
                // for all five keeps their alpha even. With r = 20 that is 12 out and 9.6 wide in
                // radius.
                for (int k = 0; k < 5; ++k) {
                    double a = k * 2 * M_PI / 5;
                    circle(cr, x + r * 0.6 * std::cos(a), y + r * 0.6 * std::sin(a), r * 0.48);
                }
                set(cr, withAlpha(c, 0.55));
                cairo_fill(cr);
                circle(cr, x, y, r * 0.3);
                set(cr, withAlpha(palette::kWhite, 0.8));
                cairo_fill(cr);
            }
        }
        sprinkleSparkles(cr, 47, 20);
        break;
    }
}

}  // namespace

void addBackgroundJobs(Jobs& jobs) {
    jobs.push_back({"bg/bg_home.jpg", kW, kH, drawHome});
    jobs.push_back({"bg/bg_select.jpg", kW, kH, drawSelect});
    jobs.push_back({"bg/bg_make.jpg", kW, kH, drawMake});
    jobs.push_back({"bg/bg_gelnail.jpg", kW, kH, drawGelnail});
    // The index is captured by value because the job runs after this loop has ended, when a
    // reference to it would dangle.
    for (int i = 0; i < 4; ++i)
        jobs.push_back(
            {"bg/bg_show" + std::to_string(i) + ".jpg", kW, kH, [i](cairo_t* cr) { drawShow(cr, i); }});
}
