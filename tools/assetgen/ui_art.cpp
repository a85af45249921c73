/*
 * Draws glossy button and tile backgrounds and a set of small icons to put on them. Most icons
 * build a path around (0, 0) and hand it to iconFill or iconStroke, which draw the rim and the
 * white body and use the path up; coloured details follow on top. The cairo context is the only
 * shared state: its current path, transform and fill rule pass between these functions, so the
 * order of calls matters. Some icons leave the transform or fill rule changed, and candyButton
 * guards against that by saving the context before it calls the icon and restoring it afterwards.
 */
#include "ui_art.h"

#include <cmath>

#include "palette.h"

using namespace paint;

namespace ui {

// Paints from back to front: shadow and dark base, glossy face, white rim, highlight, icon. For
// size 92 the centre is 46 and the radius 40, which leaves 6 around the disc for the rim and
// shadow.
void candyButton(cairo_t* cr, double size, const Rgba& colour, const Icon& art) {
    double c = size / 2, r = size / 2 - 6;
    cairo_save(cr);
    circle(cr, c, c, r);
    softShadow(cr, 0, 3, 0.22);
    set(cr, darken(colour, 0.18));  // the lower rim gives the button some depth
    cairo_fill(cr);
    // The face is 3 smaller and 3 higher than the base, so their tops meet and 6 units of the dark
    // base remain visible at the bottom.
    circle(cr, c, c - 3, r - 3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, c - r, 0, c + r);
    stop(g, 0, lighten(colour, 0.45));
    stop(g, 0.5, colour);
    stop(g, 1, darken(colour, 0.05));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    circle(cr, c, c, r);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Highlight arc across the top.
    ellipse(cr, c, c - r * 0.55, r * 0.62, r * 0.26);
    set(cr, hex(0xffffff, 0.35));
    cairo_fill(cr);
    cairo_translate(cr, c, c - 2);
    // Fits the 100-unit icon box to 1.25 times the radius: with r = 40 the scale is 0.5 and the
    // icon is about 50 across.
    double s = r * 1.25 / 100.0;
    cairo_scale(cr, s, s);
    // An empty Icon would throw std::bad_function_call here, before the context is restored.
    art(cr);
    cairo_restore(cr);
}

// Builds the same layers as the round button, without highlight or icon. The insets use up 12 of
// the width and 14 of the height, so both must be larger than that.
void candyTile(cairo_t* cr, double w, double h, double radius, const Rgba& colour) {
    cairo_save(cr);
    roundedRect(cr, 6, 6, w - 12, h - 12, radius);
    softShadow(cr, 0, 3, 0.2);
    set(cr, darken(colour, 0.15));
    cairo_fill(cr);
    // The face spans y = 4 to h - 10 over a base from 6 to h - 6, leaving 4 of the darker edge
    // below. The 2 units it sticks out at the top are covered by the white rim stroked later.
    roundedRect(cr, 6, 4, w - 12, h - 14, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, h - 8);
    stop(g, 0, lighten(colour, 0.5));
    stop(g, 0.5, colour);
    stop(g, 1, darken(colour, 0.04));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    roundedRect(cr, 6, 6, w - 12, h - 12, radius);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Strokes first and fills second, so the white body hides the inner half of the 7-unit line and a
// rim of 3.5 stays outside. The caller's fill rule applies, and the path is gone afterwards.
void iconFill(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_line_width(cr, 7);
    set(cr, withAlpha(palette::kPlum, 0.55));
    cairo_stroke_preserve(cr);
    set(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Makes the rim for open lines by stroking the path twice: a width of 14 is drawn at 21 in plum,
// then at 14 in white, leaving 3.5 on each side.
void iconStroke(cairo_t* cr, double width) {
    cairo_save(cr);
    // The stroke below clears the path, so a copy is kept for the second pass. It must be appended
    // under the same transform and freed with cairo_path_destroy.
    cairo_path_t* p = cairo_copy_path(cr);
    cairo_set_line_width(cr, width + 7);
    set(cr, withAlpha(palette::kPlum, 0.55));
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    cairo_set_line_width(cr, width);
    set(cr, palette::kWhite);
    cairo_stroke(cr);
    cairo_path_destroy(p);
    cairo_restore(cr);
}

namespace icon {

// The corners are rounded by the three curves, and closing the path supplies the straight left
// edge at x = -22.
void play(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -22, -38);
    cairo_curve_to(cr, -22, -46, -14, -48, -8, -44);
    cairo_line_to(cr, 38, -8);
    cairo_curve_to(cr, 44, -4, 44, 4, 38, 8);
    cairo_line_to(cr, -8, 44);
    cairo_curve_to(cr, -14, 48, -22, 46, -22, 38);
    cairo_close_path(cr);
    cairo_translate(cr, 6, 0);
    iconFill(cr);
}

void more(cairo_t* cr) {
    const uint32_t c[4] = {0xff8fb8, 0x8fe0c0, 0x94cef5, 0xffe08a};
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and i / 2 the row, so i = 2 is the lower left tile.
        // Tiles of 36 placed 44 apart leave a gap of 8.
        double x = (i % 2) ? 4 : -40, y = (i / 2) ? 4 : -40;
        roundedRect(cr, x, y, 36, 36, 10);
        cairo_set_line_width(cr, 6);
        set(cr, palette::kWhite);
        cairo_stroke_preserve(cr);
        set(cr, hex(c[i]));
        cairo_fill(cr);
    }
}

// Palm, fingers and thumb are added to one path and drawn once, so the rim follows the whole hand
// and the fill covers the seams between the parts.
void hand(cairo_t* cr) {
    cairo_new_path(cr);
    // Palm and four fingers, thumb out to the left.
    roundedRect(cr, -28, -6, 58, 48, 18);
    for (int i = 0; i < 4; ++i)
        roundedRect(cr, -26 + i * 14.5, -46 + (i == 1 || i == 2 ? -6 : 0) + (i == 3 ? 8 : 0), 13, 50, 6.5);
    // Turns only the thumb. Points are fixed in place when they are added, so the restore does not
    // move it back.
    cairo_save(cr);
    cairo_translate(cr, -30, 12);
    cairo_rotate(cr, -0.9);
    roundedRect(cr, -7, -30, 14, 36, 7);
    cairo_restore(cr);
    // With the winding rule overlapping parts count as filled; the even-odd rule would cut holes
    // where fingers meet the palm.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    iconFill(cr);
    // Pink nails.
    for (int i = 0; i < 4; ++i) {
        // Repeats the finger offsets, moved in by 2, so a nail 9 wide sits centred on a finger 13
        // wide. Change both formulas together.
        roundedRect(cr, -24 + i * 14.5, -44 + (i == 1 || i == 2 ? -6 : 0) + (i == 3 ? 8 : 0), 9, 11, 4);
        set(cr, palette::kPink);
        cairo_fill(cr);
    }
}

void next(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -38, -12);
    cairo_line_to(cr, 4, -12);
    cairo_line_to(cr, 4, -34);
    cairo_line_to(cr, 42, 0);
    cairo_line_to(cr, 4, 34);
    cairo_line_to(cr, 4, 12);
    cairo_line_to(cr, -38, 12);
    cairo_close_path(cr);
    iconFill(cr);
}

void back(cairo_t* cr) {
    cairo_save(cr);
    // Mirrors the forward arrow, so the two stay alike when its shape is edited.
    cairo_scale(cr, -1, 1);
    next(cr);
    cairo_restore(cr);
}

void home(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -42);
    cairo_line_to(cr, 44, -2);
    cairo_line_to(cr, 32, -2);
    cairo_line_to(cr, 32, 38);
    cairo_line_to(cr, -32, 38);
    cairo_line_to(cr, -32, -2);
    cairo_line_to(cr, -44, -2);
    cairo_close_path(cr);
    iconFill(cr);
    // The door ends at 12 + 26 = 38, level with the bottom of the walls.
    roundedRect(cr, -10, 12, 20, 26, 5);
    set(cr, palette::kPink);
    cairo_fill(cr);
    heart(cr, 0, -12, 16);
    set(cr, palette::kPink);
    cairo_fill(cr);
}

void gear(cairo_t* cr) {
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        cairo_save(cr);
        cairo_rotate(cr, a);
        // Each tooth reaches from 20 to 44 out. The body of radius 32 swallows the inner part, so
        // 12 units stick out.
        roundedRect(cr, -9, -44, 18, 24, 5);
        cairo_restore(cr);
    }
    circle(cr, 0, 0, 32);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    iconFill(cr);
    circle(cr, 0, 0, 12);
    set(cr, palette::kLilac);
    cairo_fill(cr);
}

void close(cairo_t* cr) {
    // Both strokes share one path so that the plum rim is finished before any white is drawn;
    // stroked one by one, the second rim would cross the first line.
    cairo_new_path(cr);
    cairo_move_to(cr, -24, -24);
    cairo_line_to(cr, 24, 24);
    cairo_move_to(cr, 24, -24);
    cairo_line_to(cr, -24, 24);
    iconStroke(cr, 14);
}

// The body shared by soundOn and soundOff, which first shift the origin left to make room for what
// they add on the right.
void speaker(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -40, -12);
    cairo_line_to(cr, -22, -12);
    cairo_line_to(cr, 0, -32);
    cairo_line_to(cr, 0, 32);
    cairo_line_to(cr, -22, 12);
    cairo_line_to(cr, -40, 12);
    cairo_close_path(cr);
    iconFill(cr);
}

void soundOn(cairo_t* cr) {
    cairo_translate(cr, -6, 0);
    speaker(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        // Two arcs of radius 16 and 30 around the same point, each opening about 46 degrees above
        // and below the axis.
        cairo_arc(cr, 4, 0, 16 + i * 14, -0.8, 0.8);
        iconStroke(cr, 6);
    }
}

void soundOff(cairo_t* cr) {
    cairo_translate(cr, -8, 0);
    speaker(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 14, -14);
    cairo_line_to(cr, 40, 12);
    cairo_move_to(cr, 40, -14);
    cairo_line_to(cr, 14, 12);
    iconStroke(cr, 8);
}

void music(cairo_t* cr) {
    cairo_new_path(cr);
    ellipse(cr, -22, 26, 15, 11);
    ellipse(cr, 24, 18, 15, 11);
    cairo_rectangle(cr, -12, -34, 8, 60);
    cairo_rectangle(cr, 34, -42, 8, 60);
    cairo_move_to(cr, -12, -34);
    cairo_line_to(cr, 42, -44);
    cairo_line_to(cr, 42, -28);
    cairo_line_to(cr, -12, -18);
    cairo_close_path(cr);
    // Heads, stems and beam overlap in one path, and the winding rule fills them as a single
    // shape.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    iconFill(cr);
}

void reset(cairo_t* cr) {
    cairo_new_path(cr);
    // Sweeps clockwise from -27 to 261 degrees, leaving a gap at the upper right. The arrow head
    // below sits at the starting end.
    cairo_arc(cr, 0, 4, 30, -M_PI * 0.15, M_PI * 1.45);
    iconStroke(cr, 12);
    cairo_new_path(cr);
    cairo_move_to(cr, 20, -40);
    cairo_line_to(cr, 42, -10);
    cairo_line_to(cr, 8, -6);
    cairo_close_path(cr);
    iconFill(cr);
}

void ring(cairo_t* cr) {
    cairo_new_path(cr);
    ellipse(cr, 0, 14, 30, 26);
    iconStroke(cr, 10);
    // Comes after the band, so the stone covers the band's top edge.
    roundGem(cr, 0, -22, 17, palette::kPink);
    sparkle(cr, 26, -34, 10, palette::kWhite);
}

void bracelet(cairo_t* cr) {
    for (int i = 0; i < 10; ++i) {
        double a = i * 2 * M_PI / 10;
        // The bead count has to be even for the two colours to keep alternating where the ring
        // closes.
        roundGem(cr, 32 * std::cos(a), 6 + 22 * std::sin(a), 9, i % 2 ? palette::kSky : palette::kPink);
    }
}

// Cap and body are filled separately so that each gets its own rim; the body comes second and
// covers the cap's lowest 2 units.
void bottle(cairo_t* cr) {
    cairo_new_path(cr);
    roundedRect(cr, -12, -44, 24, 30, 6);
    iconFill(cr);
    cairo_new_path(cr);
    roundedRect(cr, -30, -16, 60, 58, 16);
    iconFill(cr);
    roundedRect(cr, -22, -6, 44, 40, 10);
    set(cr, palette::kPink);
    cairo_fill(cr);
    roundedRect(cr, -16, 0, 8, 24, 4);
    set(cr, hex(0xffffff, 0.7));
    cairo_fill(cr);
}

void glitterBottle(cairo_t* cr) {
    bottle(cr);
    // This rectangle must match the pink one in bottle(), because it paints over that label and
    // its shine.
    roundedRect(cr, -22, -6, 44, 40, 10);
    set(cr, palette::kLilac);
    cairo_fill(cr);
    sparkle(cr, 6, 12, 12, palette::kWhite);
    sparkle(cr, -10, 24, 6, palette::kWhite);
    sparkle(cr, 34, -34, 12, palette::kWhite);
}

void sticker(cairo_t* cr) {
    cairo_new_path(cr);
    // A sticker sheet with a peeling corner and a heart.
    cairo_move_to(cr, -36, -40);
    cairo_line_to(cr, 36, -40);
    cairo_line_to(cr, 36, 16);
    cairo_line_to(cr, 12, 40);
    cairo_line_to(cr, -36, 40);
    cairo_close_path(cr);
    iconFill(cr);
    // The earlier fill left no path behind, so this starts the folded corner afresh, using the cut
    // edge of the sheet as its long side.
    cairo_move_to(cr, 36, 16);
    cairo_line_to(cr, 14, 18);
    cairo_line_to(cr, 12, 40);
    cairo_close_path(cr);
    set(cr, palette::kPinkLight);
    cairo_fill(cr);
    heart(cr, -6, -8, 40);
    set(cr, palette::kPink);
    cairo_fill(cr);
    softStar(cr, 18, -26, 10, 5, 5);
    set(cr, palette::kButter);
    cairo_fill(cr);
}

void gem(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -40, -10);
    cairo_line_to(cr, -22, -34);
    cairo_line_to(cr, 22, -34);
    cairo_line_to(cr, 40, -10);
    cairo_line_to(cr, 0, 40);
    cairo_close_path(cr);
    iconFill(cr);
    cairo_move_to(cr, -40, -10);
    cairo_line_to(cr, 40, -10);
    cairo_move_to(cr, -12, -10);
    cairo_line_to(cr, 0, 40);
    cairo_line_to(cr, 12, -10);
    set(cr, palette::kSky);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    sparkle(cr, 30, -36, 12, palette::kWhite);
}

void applyAll(cairo_t* cr) {
    // Five little painted nails in a fan: "the same on every nail".
    for (int i = 0; i < 5; ++i) {
        // Gives turns from -0.72 to 0.72 radians, about 41 degrees to either side, with the middle
        // nail upright. All turn about the origin, which spreads them like a fan.
        double a = (i - 2) * 0.36;
        cairo_save(cr);
        cairo_rotate(cr, a);
        roundedRect(cr, -9, -46, 18, 30, 9);
        set(cr, palette::kWhite);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        set(cr, palette::kPinkDeep);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -22, 10);
    cairo_line_to(cr, -6, 28);
    cairo_line_to(cr, 26, -2);
    iconStroke(cr, 10);
}

void camera(cairo_t* cr) {
    cairo_new_path(cr);
    roundedRect(cr, -44, -22, 88, 60, 14);
    roundedRect(cr, -16, -34, 32, 16, 5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    iconFill(cr);
    // The lens is built from ever smaller discs, each painted over the one before, with the glint
    // last.
    circle(cr, 0, 8, 20);
    set(cr, palette::kSkyDeep);
    cairo_fill(cr);
    circle(cr, 0, 8, 11);
    set(cr, palette::kSky);
    cairo_fill(cr);
    circle(cr, -5, 3, 4);
    set(cr, palette::kWhite);
    cairo_fill(cr);
    circle(cr, 32, -10, 4);
    set(cr, palette::kPink);
    cairo_fill(cr);
}

void picture(cairo_t* cr) {
    cairo_new_path(cr);
    roundedRect(cr, -40, -32, 80, 64, 10);
    iconFill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -32, 24);
    cairo_line_to(cr, -12, 0);
    cairo_line_to(cr, 4, 14);
    cairo_line_to(cr, 16, 2);
    cairo_line_to(cr, 32, 24);
    cairo_close_path(cr);
    set(cr, palette::kMint);
    cairo_fill(cr);
    circle(cr, 18, -14, 8);
    set(cr, palette::kButter);
    cairo_fill(cr);
    // Swap arrows under the picture.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 30, 26, 0.3, M_PI - 0.3);
    set(cr, palette::kPinkDeep);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void check(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -30, 2);
    cairo_line_to(cr, -8, 26);
    cairo_line_to(cr, 32, -22);
    iconStroke(cr, 15);
}

// Draws the same picture as close(), so a change to that one shows up here too.
void cross(cairo_t* cr) { close(cr); }

}  // namespace icon
}  // namespace ui
