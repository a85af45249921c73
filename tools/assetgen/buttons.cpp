// The buttons and panels the layouts and the fold-out menu use, under "config/studio_ui/".
// Every button a child taps is at least 88 x 88 and says what it does with a picture, not a word.
#include <algorithm>
#include <cmath>
#include <string>

#include "nail_geometry.h"
#include "nail_pictures.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "ui_art.h"

using namespace paint;

namespace {

const std::string kUi = "config/studio_ui/";

PictureJob button(const std::string& path, int size, const Rgba& colour, ui::Icon icon) {
    return {kUi + path, size, size,
            [size, colour, icon](cairo_t* cr) { ui::candyButton(cr, size, colour, icon); }};
}

// Nail shape button: the shape at medium length on a tile.
void drawShapeButton(cairo_t* cr, int shape) {
    const double w = 120, h = 140;
    ui::candyTile(cr, w, h, 26, palette::kCream);
    double yT = nail::tipY(3), nh = nail::kCuticleY - yT, s = (h - 40) / nh;
    cairo_save(cr);
    cairo_translate(cr, w / 2 - nail::kCenterX * s, 18 - yT * s);
    cairo_scale(cr, s, s);
    nail::outline(cr, shape, 3);
    softShadow(cr, 0, 8, 0.2);
    cairo_new_path(cr);
    nailpic::drawBareNail(cr, shape, 3);
    cairo_save(cr);
    nail::outline(cr, shape, 3);
    cairo_clip(cr);
    nailpic::drawPolish(cr, shape == 0 ? 0 : shape == 1 ? 19 : shape == 2 ? 13 : 7);
    cairo_restore(cr);
    nailpic::drawGloss(cr, shape, 3);
    nail::outline(cr, shape, 3);
    set(cr, withAlpha(palette::kPlum, 0.7));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The nail-length slider's track. The game keeps the thumb at x = 150 of the track's own space
// and moves it between a quarter of the height and the top; short nails are at the top.
constexpr int kTrackW = 300, kTrackH = 560;
void drawLengthTrack(cairo_t* cr) {
    double x = 150;
    roundedRect(cr, x - 26, 10, 52, kTrackH - 20, 26);
    softShadow(cr, 0, 3, 0.2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kTrackH);
    stop(g, 0, palette::kPinkLight);
    stop(g, 1, palette::kPink);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Four steps (y up: H, 3H/4, H/2, H/4), each with a nail of that length beside it.
    for (int step = 0; step < 4; ++step) {
        double y = kTrackH - (kTrackH - step * kTrackH / 4.0);  // y down of step `step`
        y = std::clamp(y, 26.0, kTrackH - 26.0);
        circle(cr, x, y, 9);
        set(cr, palette::kWhite);
        cairo_fill(cr);
        double s = 0.16;
        cairo_save(cr);
        cairo_translate(cr, 62 - nail::kCenterX * s, y + 18 - nail::kCuticleY * s);
        cairo_scale(cr, s, s);
        nailpic::drawBareNail(cr, 0, step);
        cairo_save(cr);
        nail::outline(cr, 0, step);
        cairo_clip(cr);
        nailpic::drawPolish(cr, 1);
        cairo_restore(cr);
        nailpic::drawGloss(cr, 0, step);
        nail::outline(cr, 0, step);
        set(cr, palette::kPlum);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void drawLengthThumb(cairo_t* cr) {
    ui::candyButton(cr, 96, palette::kPinkDeep, [](cairo_t* c) {
        for (int i = -1; i <= 1; ++i) {
            cairo_new_path(c);
            cairo_move_to(c, -24, i * 18);
            cairo_line_to(c, 24, i * 18);
            ui::iconStroke(c, 9);
        }
    });
}

// The column behind the unfolded settings items. It is as wide as the 100-wide toggle and its
// visible part (shadow included) narrower than the toggle's disc: folded, the box is squashed to a
// sliver across the toggle's middle, where nothing of it may show beside the gear.
void drawSettingsBox(cairo_t* cr) {
    roundedRect(cr, 8, 6, 84, 348, 42);
    softShadow(cr, 0, 3, 0.2);
    set(cr, withAlpha(palette::kLilacLight, 0.95));
    cairo_fill_preserve(cr);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    set(cr, withAlpha(palette::kLilac, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A soft translucent tray (the shape panel, the category list, the item desk).
void drawTray(cairo_t* cr, int w, int h, const Rgba& colour) {
    roundedRect(cr, 6, 6, w - 12, h - 12, 30);
    softShadow(cr, 0, 4, 0.18);
    set(cr, withAlpha(lighten(colour, 0.55), 0.92));
    cairo_fill_preserve(cr);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    set(cr, withAlpha(colour, 0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // A row of little scallops along the top edge.
    for (double x = 40; x < w - 30; x += 40) {
        circle(cr, x, 14, 4);
        set(cr, withAlpha(colour, 0.6));
        cairo_fill(cr);
    }
}

void drawMusicOff(cairo_t* cr) {
    // The check box's mark when sound is off: a bold slash over the note button.
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 30);
    cairo_line_to(cr, 80, 80);
    cairo_set_line_width(cr, 20);
    set(cr, palette::kWhite);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 12);
    set(cr, palette::kPinkDeep);
    cairo_stroke(cr);
}

}  // namespace

void addButtonJobs(Jobs& jobs) {
    using namespace ui::icon;
    const Rgba& pink = palette::kPink;
    // Shared.
    jobs.push_back(button("public/btn_more.png", 104, palette::kSky, more));
    jobs.push_back(button("public/btn_hand.png", 110, palette::kPeach, hand));
    jobs.push_back(button("public/btn_next.png", 120, palette::kMintDeep, next));
    jobs.push_back(button("public/btn_home.png", 110, palette::kLilac, home));
    jobs.push_back(button("public/public_btn_settings_on.png", 100, palette::kLilac, gear));
    jobs.push_back(button("public/public_btn_settings_off.png", 100, palette::kLilacDeep, close));
    jobs.push_back(button("public/settings_btn_sound_on.png", 90, palette::kSky, soundOn));
    jobs.push_back(button("public/settings_btn_sound_off.png", 90, hex(0xb9b3c9), soundOff));
    jobs.push_back(button("public/settings_btn_home.png", 90, palette::kMint, home));
    jobs.push_back(button("public/settings_btn_reset.png", 90, palette::kPeach, reset));
    jobs.push_back({kUi + "public/settings_box.png", 100, 360, drawSettingsBox});
    // Home.
    jobs.push_back(button("home/btn_play.png", 230, pink, play));
    jobs.push_back(button("home/btn_music.png", 110, palette::kMint, music));
    jobs.push_back({kUi + "home/btn_music_off.png", 110, 110, drawMusicOff});
    // The hand view.
    for (int s = 0; s < 4; ++s)
        jobs.push_back({kUi + "select/shape_" + std::to_string(s) + ".png", 120, 140,
                        [s](cairo_t* cr) { drawShapeButton(cr, s); }});
    jobs.push_back({kUi + "select/shape_panel.png", 640, 170,
                    [](cairo_t* cr) { drawTray(cr, 640, 170, palette::kPink); }});
    jobs.push_back(button("select/btn_ring.png", 120, palette::kLilac, ring));
    jobs.push_back({kUi + "select/finger_length_1.png", kTrackW, kTrackH, drawLengthTrack});
    jobs.push_back({kUi + "select/finger_length_2.png", 96, 96, drawLengthThumb});
    // The close-up.
    jobs.push_back(button("make/btn_polish.png", 108, pink, bottle));
    jobs.push_back(button("make/btn_flash.png", 108, palette::kLilac, glitterBottle));
    jobs.push_back(button("make/btn_sticker.png", 108, palette::kSky, sticker));
    jobs.push_back(button("make/btn_deco.png", 108, palette::kMint, gem));
    jobs.push_back(button("make/btn_apply.png", 110, palette::kMintDeep, applyAll));
    jobs.push_back(
        {kUi + "make/list_bg.png", 136, 520, [](cairo_t* cr) { drawTray(cr, 136, 520, palette::kLilac); }});
    // The backing of the item strip, which spans the screen: wider than a 3:4 screen (720) on
    // both sides of where the layout centres it (x 320), so its rounded ends never show.
    jobs.push_back(
        {kUi + "make/desk.png", 880, 190, [](cairo_t* cr) { drawTray(cr, 880, 190, palette::kPeach); }});
    // The decorate view.
    jobs.push_back({kUi + "decorate/decorate_main.png", 140, 620,
                    [](cairo_t* cr) { drawTray(cr, 140, 620, palette::kPink); }});
    jobs.push_back(button("decorate/tab_ring.png", 104, palette::kPink, ring));
    jobs.push_back(button("decorate/tab_bracelet.png", 104, palette::kSky, bracelet));
    // Show and save.
    jobs.push_back(button("share/btn_photo.png", 140, pink, camera));
    jobs.push_back(button("share/btn_bg.png", 110, palette::kSky, picture));
    // The dialog of the layouts.
    jobs.push_back(button("popup/btn_yes.png", 116, palette::kMintDeep, check));
    jobs.push_back(button("popup/btn_no.png", 116, palette::kPinkDeep, cross));
}
