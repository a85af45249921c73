// Sticker patterns "gelnail/sticker/N.png", N = colour page * 15 + pattern, and their panel icons
// "gelnail/sticker/icon/N.png". A pattern covers the whole nail-sized picture; the game keeps only
// the part inside the nail, so every pattern reads well on any shape and length. Transparent parts
// let the polish underneath show through.
#include <cmath>
#include <string>

#include "icons.h"
#include "nail_geometry.h"
#include "nail_pictures.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "rng.h"

using namespace paint;

namespace {

// Held as double so that expressions such as W / 2 are not cut to whole numbers.
constexpr double W = nail::kWidth, H = nail::kHeight;

// One page's working palette. Patterns take these four shades and add fixed colours where they
// need them, so changing a shade here changes every pattern that uses it.
struct Colours {
    Rgba main, light, deep, accent;
};

Colours coloursFor(int page) {
    Rgba m = palette::polish(page);
    // The accent starts as white and is replaced just below when the page colour is too pale for
    // white to stand out against it.
    Colours c{m, lighten(m, 0.55), darken(m, 0.3), hex(0xffffff)};
    // Very pale pages get a deeper partner instead of white.
    if (luma(m) > 0.82) c.accent = mix(m, palette::kLilacDeep, 0.55);
    return c;
}

// Leaves the ground unpainted, so the polish shows between the stripes. The origin moves to the
// middle before the turn of -36 degrees, and the stripes run well past the picture so that no
// corner stays empty after turning.
void stripes(cairo_t* cr, const Colours& c) {
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_rotate(cr, -M_PI / 5);
    for (int i = -12; i <= 12; ++i) {
        // One period is 46 wide: main colour from 0 to 24, a gap of 6, accent from 30 to 37, then
        // a gap of 9 before the next stripe.
        double x = i * 46;
        cairo_rectangle(cr, x, -400, 24, 800);
        set(cr, c.main);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 30, -400, 7, 800);
        set(cr, c.accent);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void dots(cairo_t* cr, const Colours& c) {
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 6; ++col) {
            // Odd rows shift by 30, half the column step of 60, which staggers the dots: row 0
            // starts at x = 10 and row 1 at x = 40.
            double x = col * 60 + (row % 2) * 30 + 10, y = row * 48 + 8;
            // The larger accent disc goes down first, so the main disc of radius 14 leaves a ring
            // 4 wide around itself.
            circle(cr, x, y, 18);
            set(cr, c.accent);
            cairo_fill(cr);
            circle(cr, x, y, 14);
            set(cr, c.main);
            cairo_fill(cr);
            circle(cr, x - 3, y - 3, 3);
            set(cr, hex(0xffffff, 0.8));
            cairo_fill(cr);
        }
}

void hearts(cairo_t* cr, const Colours& c) {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 5; ++col) {
            double x = col * 66 + (row % 2) * 33 + 16, y = row * 54 + 14;
            // Size and colour follow the same checkerboard test, so a big heart in the main colour
            // has small accent hearts beside it in its row.
            bool big = (row + col) % 2 == 0;
            heart(cr, x, y, big ? 40 : 26);
            set(cr, big ? c.main : c.accent);
            // Filling with preserve keeps the heart's path for the outline; a plain fill would
            // clear it and the stroke would draw nothing.
            cairo_fill_preserve(cr);
            set(cr, c.deep);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
}

void stars(cairo_t* cr, const Colours& c) {
    // The generator is created here with a fixed seed, so the scatter does not depend on the page
    // or on patterns drawn earlier. Each star takes its x, y and turn in that order; an extra draw
    // would move every star after it.
    Rng rng(31);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 4; ++col) {
            double x = col * 82 + (row % 2) * 41 + 22 + rng.range(-6, 6),
                   y = row * 60 + 20 + rng.range(-6, 6);
            softStar(cr, x, y, 24, 11, 5, rng.range(-0.3, 0.3));
            set(cr, (row + col) % 3 == 0 ? palette::kGold : c.main);
            cairo_fill_preserve(cr);
            set(cr, c.accent);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            sparkle(cr, x + 38, y + 26, 7, c.accent);
        }
}

// Draws five outlined petals 72 degrees apart, the first pointing up, then the middle over them.
// With r = 30 the petal centres lie 18.6 out with radius 14.4, so their inner edges stop 4.2 from
// the centre and the middle of radius 9.6 hides the hole.
void flower(cairo_t* cr, double x, double y, double r, const Rgba& petal, const Rgba& middle) {
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 - M_PI / 2;
        circle(cr, x + r * 0.62 * std::cos(a), y + r * 0.62 * std::sin(a), r * 0.48);
        set(cr, petal);
        cairo_fill_preserve(cr);
        set(cr, darken(petal, 0.2));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    circle(cr, x, y, r * 0.32);
    set(cr, middle);
    cairo_fill(cr);
}

void flowers(cairo_t* cr, const Colours& c) {
    Rng rng(41);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 4; ++col) {
            double x = col * 84 + (row % 2) * 42 + 10 + rng.range(-5, 5),
                   y = row * 70 + 20 + rng.range(-5, 5);
            // Two leaves under each flower.
            for (int s : {-1, 1}) {
                // The leaves are drawn before the flower so that its petals cover their inner
                // ends.
                ellipse(cr, x + s * 24, y + 18, 12, 6);
                set(cr, hex(0x7fd08a));
                cairo_fill(cr);
            }
            flower(cr, x, y, 30, (row + col) % 2 ? c.main : c.accent, palette::kButter);
        }
}

// Paints an opaque white ground first, so unlike the scattered patterns this one hides the polish
// completely.
void gingham(cairo_t* cr, const Colours& c) {
    set(cr, hex(0xffffff));
    cairo_paint(cr);
    double s = 30;
    // Stepping by 2 leaves every other 30-unit column white. The limit of W + s carries the
    // stripes up to the right edge even when W is not a multiple of 30.
    for (int i = 0; i * s < W + s; i += 2) {
        cairo_rectangle(cr, i * s, 0, s, H);
        set(cr, withAlpha(c.main, 0.45));
        cairo_fill(cr);
    }
    for (int j = 0; j * s < H + s; j += 2) {
        cairo_rectangle(cr, 0, j * s, W, s);
        set(cr, withAlpha(c.main, 0.45));
        cairo_fill(cr);
    }
    // Uses the same even steps as both stripe loops, so each square lands exactly on a crossing.
    // Two layers at 0.45 already cover about 0.70 there, and the deeper tint on top gives the
    // woven look.
    for (int i = 0; i * s < W + s; i += 2)
        for (int j = 0; j * s < H + s; j += 2) {
            cairo_rectangle(cr, i * s, j * s, s, s);
            set(cr, withAlpha(c.deep, 0.35));
            cairo_fill(cr);
        }
}

void zigzag(cairo_t* cr, const Colours& c) {
    set(cr, c.light);
    cairo_paint(cr);
    for (int row = 0; row < 12; ++row) {
        double y = row * 40;
        cairo_new_path(cr);
        cairo_move_to(cr, -20, y);
        // The upper edge runs from x = -20 to 320 in steps of 34, with odd points 22 lower. The
        // second loop walks the same points backwards, 16 further down, so closing the path gives
        // a band of even height.
        for (int k = 0; k <= 10; ++k) cairo_line_to(cr, -20 + k * 34, y + ((k % 2) ? 22 : 0));
        cairo_line_to(cr, 320, y + 16);
        for (int k = 10; k >= 0; --k) cairo_line_to(cr, -20 + k * 34, y + 16 + ((k % 2) ? 22 : 0));
        cairo_close_path(cr);
        set(cr, row % 2 ? c.accent : c.main);
        cairo_fill(cr);
    }
}

void frenchTip(cairo_t* cr, const Colours& c) {
    // The free edge in colour, with a thin bright line along the smile.
    cairo_new_path(cr);
    nail::freeEdgeRegion(cr);
    set(cr, c.main);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, nail::kSmileY + 40);
    // Both halves reach the centre with their last control point at the same height as the end
    // point, so the line is level there and joins without a kink.
    cairo_curve_to(cr, nail::kCenterX - nail::kHalfWidth * 0.7, nail::kSmileY - 6, nail::kCenterX - 40,
                   nail::kSmileY - 10, nail::kCenterX, nail::kSmileY - 10);
    cairo_curve_to(cr, nail::kCenterX + 40, nail::kSmileY - 10, nail::kCenterX + nail::kHalfWidth * 0.7,
                   nail::kSmileY - 6, W, nail::kSmileY + 40);
    set(cr, palette::kGold);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) sparkle(cr, 60 + i * 45, nail::kSmileY - 30 - (i % 2) * 40, 8, hex(0xffffff));
}

void rainbow(cairo_t* cr, const Colours& c) {
    set(cr, hex(0xffffff));
    cairo_paint(cr);
    // The loop below runs over exactly seven entries, so its count must change together with this
    // list.
    const Rgba bands[] = {c.main,        hex(0xffb3c7), hex(0xffd59e), hex(0xfff1a1),
                          hex(0xbdf0c4), hex(0xb6ddff), hex(0xd8c4ff)};
    for (int i = 0; i < 7; ++i) {
        cairo_new_path(cr);
        // The centre lies 40 below the picture and the angles from pi to 2 pi give the upper half.
        // Radii shrink by 52, the same as the line width, so the bands touch: the first covers 394
        // to 446 and the second 342 to 394.
        cairo_arc(cr, W / 2, H + 40, 420 - i * 52, M_PI, 2 * M_PI);
        set(cr, bands[i]);
        cairo_set_line_width(cr, 52);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        double x = 60 + i * 90, y = 390 - (i % 2) * 20;
        // Three overlapping discs gather in one path and are filled together as a cloud. This
        // needs circle() to add to the current path instead of starting a new one.
        for (int k = 0; k < 3; ++k) circle(cr, x + k * 20 - 20, y - (k == 1 ? 10 : 0), 18);
        set(cr, hex(0xffffff));
        cairo_fill(cr);
    }
}

void ombre(cairo_t* cr, const Colours& c) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    stop(g, 0, c.main);
    stop(g, 0.45, mix(c.main, c.light, 0.5));
    // The last stop has no opacity, so the colour melts into the polish underneath instead of
    // ending in solid white.
    stop(g, 1, hex(0xffffff, 0.0));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the gradient after cairo_set_source, so this only
    // gives up ours.
    cairo_pattern_destroy(g);
    Rng rng(51);
    for (int i = 0; i < 260; ++i) {
        // The power crowds the specks towards the top, where the colour is strongest: a draw of
        // 0.5 lands at about 0.29 of the height.
        double y = std::pow(rng.unit(), 1.8) * H, x = rng.range(0, W);
        circle(cr, x, y, rng.range(1, 3));
        set(cr, hex(0xffffff, rng.range(0.5, 1)));
        cairo_fill(cr);
    }
}

void waves(cairo_t* cr, const Colours& c) {
    for (int row = 0; row < 10; ++row) {
        double y = row * 48 + 10;
        cairo_new_path(cr);
        cairo_move_to(cr, -10, y);
        for (int k = 0; k < 8; ++k) {
            double x = -10 + k * 46;
            // Both control points sit 16 above the ends, which makes a hump about 12 high. Each
            // curve ends where the next one starts, giving a scalloped line.
            cairo_curve_to(cr, x + 12, y - 16, x + 34, y - 16, x + 46, y);
        }
        set(cr, row % 2 ? c.main : c.accent);
        cairo_set_line_width(cr, 15);
        cairo_stroke(cr);
    }
}

void leopard(cairo_t* cr, const Colours& c) {
    set(cr, c.light);
    cairo_paint(cr);
    Rng rng(61);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 5; ++col) {
            double x = col * 64 + (row % 2) * 32 + rng.range(-8, 8), y = row * 52 + rng.range(-8, 8);
            double rx = rng.range(11, 16), ry = rng.range(8, 12), a = rng.range(0, M_PI);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            ellipse(cr, 0, 0, rx, ry);
            set(cr, c.main);
            cairo_fill(cr);
            // Broken dark rim: three arcs around the spot.
            set(cr, darken(c.main, 0.45));
            cairo_set_line_width(cr, 5);
            for (int k = 0; k < 3; ++k) {
                // Each arc is 1.3 radians long and starts at most 0.4 late in its 2.1 slot, so a
                // gap of at least about 0.38 remains between neighbours and the rim stays broken.
                double a0 = k * 2.1 + rng.range(0, 0.4);
                // The scale turns a unit circle into an ellipse 4 larger than the spot. It is
                // undone before the stroke, since otherwise the pen would be stretched as well;
                // the path itself survives the restore.
                cairo_save(cr);
                cairo_scale(cr, rx + 4, ry + 4);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 1, a0, a0 + 1.3);
                cairo_restore(cr);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
}

void nightSky(cairo_t* cr, const Colours& c) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
    stop(g, 0, withAlpha(c.deep, 0.95));
    stop(g, 1, withAlpha(c.main, 0.7));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Crescent moon.
    cairo_push_group(cr);
    circle(cr, 130, 200, 50);
    set(cr, palette::kGold);
    cairo_fill(cr);
    // Clearing happens inside the group, so the second disc bites only into the moon. Drawn
    // straight onto the picture it would also erase the sky.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, 154, 186, 43);
    cairo_fill(cr);
    // Popping the group also brings back the state from before the push, including the normal
    // operator, so the paint below lays the crescent over the sky.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    Rng rng(71);
    for (int i = 0; i < 26; ++i)
        sparkle(cr, rng.range(10, W - 10), rng.range(10, H - 10), rng.range(4, 11), hex(0xfff6d0));
}

void argyle(cairo_t* cr, const Colours& c) {
    set(cr, c.light);
    cairo_paint(cr);
    double dw = 60, dh = 84;
    for (int row = -1; row < 13; ++row)
        for (int col = -1; col < 7; ++col) {
            // Rows are half a diamond apart and odd rows shift by half a width, so the 60 x 84
            // diamonds interlock without gaps. Starting at -1 covers the top and left edges.
            double x = col * dw + ((row + 2) % 2 ? dw / 2 : 0), y = row * dh / 2;
            cairo_new_path(cr);
            cairo_move_to(cr, x, y - dh / 2);
            cairo_line_to(cr, x + dw / 2, y);
            cairo_line_to(cr, x, y + dh / 2);
            cairo_line_to(cr, x - dw / 2, y);
            cairo_close_path(cr);
            set(cr, (row + col) % 2 ? c.main : c.deep);
            cairo_fill(cr);
        }
    double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    set(cr, c.accent);
    cairo_set_line_width(cr, 2.5);
    for (int k = -10; k < 12; ++k) {
        cairo_move_to(cr, k * dw, -20);
        // A run of 500 * 60 / 84, about 357, over a drop of 500 has the slope of the diamond
        // edges. Starting at y = -20 puts the lines about 14 off the centres at y = 0, so they
        // cross inside the diamonds and not along their edges.
        cairo_line_to(cr, k * dw + 500 * dw / dh, 480);
        cairo_move_to(cr, k * dw, -20);
        cairo_line_to(cr, k * dw - 500 * dw / dh, 480);
    }
    cairo_stroke(cr);
    // The dash belongs to the context and would otherwise apply to later strokes too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void confetti(cairo_t* cr, const Colours& c) {
    Rng rng(81);
    const Rgba colours[] = {c.main, c.accent, hex(0xffd36b), hex(0x8fe0c0), hex(0x94cef5), hex(0xff8fb8)};
    for (int i = 0; i < 130; ++i) {
        // Half a turn is enough, because the pill looks the same when rotated by 180 degrees.
        double x = rng.range(0, W), y = rng.range(0, H), a = rng.range(0, M_PI);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        roundedRect(cr, -9, -3, 18, 6, 3);
        set(cr, colours[rng.below(6)]);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

using PatternFn = void (*)(cairo_t*, const Colours&);
// The position in this table is the pattern part of the file number, so reordering it changes
// which picture each number shows. It needs kStickerPatterns entries: with fewer, the rest would
// be null and drawSticker would call through them.
const PatternFn kPatterns[nailpic::kStickerPatterns] = {
    stripes, dots,  hearts, stars,   flowers,  gingham, zigzag,   frenchTip,
    rainbow, ombre, waves,  leopard, nightSky, argyle,  confetti,
};

}  // namespace

namespace nailpic {

// Draws one pattern for both the full picture and its icon. The clip matters because patterns
// overshoot the edges and cairo_paint fills everything inside the clip; the restore then drops the
// clip, dash and line width.
void drawSticker(cairo_t* cr, int page, int pattern) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_clip(cr);
    // The remainder wraps a pattern number that is too large, but a negative one would index
    // before the table. The page goes to the palette as it is.
    kPatterns[pattern % kStickerPatterns](cr, coloursFor(page));
    cairo_restore(cr);
}

}  // namespace nailpic

void addStickerJobs(Jobs& jobs) {
    for (int page = 0; page < palette::kPolishCount; ++page)
        for (int p = 0; p < nailpic::kStickerPatterns; ++p) {
            // Patterns of one page stay together: with 15 patterns, page 2 and pattern 3 give
            // number 33.
            std::string n = std::to_string(page * nailpic::kStickerPatterns + p);
            // The loop values are captured by copy because the job is kept in the list after the
            // loop variables are gone.
            jobs.push_back({"gelnail/sticker/" + n + ".png", nail::kWidth, nail::kHeight,
                            [page, p](cairo_t* cr) { nailpic::drawSticker(cr, page, p); }});
            jobs.push_back({"gelnail/sticker/icon/" + n + ".png", icons::kPanelIconWidth,
                            icons::kPanelIconHeight, [page, p](cairo_t* cr) {
                                // The inner function draws on the context it is handed, so the
                                // same sticker code serves the small icon without a second
                                // version.
                                icons::drawNailIcon(
                                    cr, [page, p](cairo_t* c) { nailpic::drawSticker(c, page, p); });
                            }});
        }
}
