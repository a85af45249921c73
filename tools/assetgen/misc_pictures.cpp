// Small pictures with one job each: the code-drawn dialog's panel and button, the brushes, the
// hints, the decorate column's "take it off" icon and check mark, the decoration turn handle,
// and the star of the show screen's particle burst.
#include <cmath>

#include "icons.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "ui_art.h"

using namespace paint;

namespace {

// 150 x 150, stretched with its centre square (50, 50, 50, 50): corners stay within 50 pixels.
void drawDialogBg(cairo_t* cr) {
    roundedRect(cr, 6, 6, 138, 138, 40);
    set(cr, darken(palette::kPink, 0.1));
    cairo_fill(cr);
    roundedRect(cr, 10, 8, 130, 130, 36);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, 140);
    stop(g, 0, palette::kWhite);
    stop(g, 1, palette::kPinkLight);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    roundedRect(cr, 18, 16, 114, 114, 28);
    set(cr, withAlpha(palette::kPink, 0.6));
    double dash[] = {6, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawDialogBtn(cairo_t* cr) {
    roundedRect(cr, 4, 8, 192, 78, 39);
    set(cr, palette::kPinkDeep);
    cairo_fill(cr);
    roundedRect(cr, 4, 4, 192, 74, 37);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, 78);
    stop(g, 0, lighten(palette::kPink, 0.45));
    stop(g, 1, palette::kPink);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ellipse(cr, 100, 22, 70, 10);
    set(cr, hex(0xffffff, 0.35));
    cairo_fill(cr);
}

// A round brush: full strength inside, a one-pixel soft rim so strokes are smooth.
void drawBrush(cairo_t* cr, double size) {
    double c = size / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c);
    stop(g, 0, hex(0xffffff, 1));
    stop(g, (c - 1.5) / c, hex(0xffffff, 1));
    stop(g, 1, hex(0xffffff, 0));
    cairo_set_source(cr, g);
    circle(cr, c, c, c);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The tip bubble over a nail of the hand: a glowing ring the nail shows through, with sparkles.
void drawSelectHint(cairo_t* cr) {
    double c = 60;
    circle(cr, c, c, 46);
    set(cr, withAlpha(palette::kPink, 0.35));
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    circle(cr, c, c, 46);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    circle(cr, c, c, 52);
    set(cr, palette::kPinkDeep);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    sparkle(cr, c + 38, c - 38, 14, palette::kButter);
    sparkle(cr, c - 42, c + 34, 10, palette::kWhite);
    sparkle(cr, c - 36, c - 44, 7, palette::kWhite);
}

// The slider's hint: a white gloved hand pointing up-right with its finger tip near the middle
// top of the picture.
void drawPointingHand(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 55, 70);
    cairo_new_path(cr);
    roundedRect(cr, -2, -62, 22, 62, 11);                                     // pointing finger
    roundedRect(cr, -30, -12, 56, 52, 20);                                    // fist
    for (int i = 0; i < 3; ++i) roundedRect(cr, 18, -6 + i * 14, 20, 14, 7);  // folded fingers
    cairo_save(cr);
    cairo_translate(cr, -28, 10);
    cairo_rotate(cr, -0.6);
    roundedRect(cr, -8, -24, 16, 30, 8);  // thumb
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    softShadow(cr, 3, 4, 0.2);
    set(cr, palette::kPlum);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    set(cr, palette::kWhite);
    cairo_fill(cr);
    roundedRect(cr, -26, 36, 48, 14, 6);  // cuff
    set(cr, palette::kPink);
    cairo_fill_preserve(cr);
    set(cr, palette::kPlum);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    sparkle(cr, 80, 14, 10, palette::kButter);
}

void drawCancelIcon(cairo_t* cr) {
    int s = icons::kColumnIconSize;
    icons::drawTileIcon(cr, s, s, 100, 100, [](cairo_t* c) {
        circle(c, 50, 50, 34);
        set(c, palette::kPinkDeep);
        cairo_set_line_width(c, 12);
        cairo_stroke(c);
        cairo_move_to(c, 26, 74);
        cairo_line_to(c, 74, 26);
        cairo_stroke(c);
    });
}

// Drawn over the chosen icon of the decorate column: a glowing frame and a check badge.
void drawSelectedMark(cairo_t* cr) {
    int s = icons::kColumnIconSize;
    roundedRect(cr, 4, 4, s - 8, s - 8, 26);
    set(cr, palette::kMintDeep);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    circle(cr, s - 24, s - 24, 18);
    set(cr, palette::kMintDeep);
    cairo_fill_preserve(cr);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, s - 33, s - 24);
    cairo_line_to(cr, s - 26, s - 17);
    cairo_line_to(cr, s - 14, s - 31);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// The decoration editor's handle: a round turn-and-stretch button (the whole picture is the grab
// area, so it is as big as a child's finger needs).
void drawRotateHandle(cairo_t* cr) {
    ui::candyButton(cr, 88, palette::kLilacDeep, [](cairo_t* c) {
        cairo_new_path(c);
        cairo_arc(c, 0, 0, 30, 0.5, M_PI * 1.6);
        ui::iconStroke(c, 10);
        cairo_new_path(c);
        cairo_move_to(c, 8, -44);
        cairo_line_to(c, 26, -24);
        cairo_line_to(c, 0, -16);
        cairo_close_path(c);
        ui::iconFill(c);
    });
}

void drawParticleStar(cairo_t* cr) {
    // A crisp five-pointed star with only a faint halo: drawn small and added over the picture,
    // a wide glow would turn every star into a blob.
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 0, 32, 32, 32);
    stop(glow, 0, hex(0xffffff, 0.3));
    stop(glow, 0.6, hex(0xffffff, 0.08));
    stop(glow, 1, hex(0xffffff, 0));
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    softStar(cr, 32, 34, 30, 12.5, 5);
    set(cr, palette::kWhite);
    cairo_fill(cr);
}

}  // namespace

void addMiscJobs(Jobs& jobs) {
    jobs.push_back({"dialog_bg.png", 150, 150, drawDialogBg});
    jobs.push_back({"dialog_btn.png", 200, 90, drawDialogBtn});
    jobs.push_back({"pen/solid_32.png", 32, 32, [](cairo_t* cr) { drawBrush(cr, 32); }});
    jobs.push_back({"pen/solid_brush.png", 64, 64, [](cairo_t* cr) { drawBrush(cr, 64); }});
    jobs.push_back({"select/select_hint.png", 120, 120, drawSelectHint});
    jobs.push_back({"hand.png", 110, 130, drawPointingHand});
    jobs.push_back(
        {"gelnail/icon_cancel.png", icons::kColumnIconSize, icons::kColumnIconSize, drawCancelIcon});
    jobs.push_back({"gelnail/icon_s.png", icons::kColumnIconSize, icons::kColumnIconSize, drawSelectedMark});
    jobs.push_back({"gelnail/rotate.png", 88, 88, drawRotateHandle});
    jobs.push_back({"plist/stars.png", 64, 64, drawParticleStar});
}
