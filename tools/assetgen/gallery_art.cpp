// The gallery's and the grown-ups' corner's pictures, under "config/studio_ui/gallery/",
// "config/studio_ui/grownups/" and "bg/bg_gallery.jpg": the round candy buttons of the other
// screens with new icons (framed photos, arrows, a bin, a padlock), the photo frames of the
// grid, the empty album, the gate's ring of beads and the corner's slider and switch.
#include <cmath>
#include <string>

#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "rng.h"
#include "ui_art.h"

using namespace paint;

namespace {

const std::string kGallery = "config/studio_ui/gallery/";
const std::string kCorner = "config/studio_ui/grownups/";

// --- icons, drawn like ui_art's: white with a plum rim, centred, about 100 across -----------

// Two photos in frames, the back one tilted, the front one showing a little hill and a sun.
void framedPhotos(cairo_t* cr) {
    cairo_save(cr);
    cairo_rotate(cr, -0.22);
    roundedRect(cr, -38, -40, 62, 70, 8);
    ui::iconFill(cr);
    roundedRect(cr, -30, -32, 46, 44, 4);
    set(cr, palette::kSkyLight);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rotate(cr, 0.14);
    cairo_translate(cr, 10, 6);
    roundedRect(cr, -30, -34, 62, 70, 8);
    ui::iconFill(cr);
    roundedRect(cr, -22, -26, 46, 44, 4);
    set(cr, palette::kPinkLight);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -22, 18);
    cairo_curve_to(cr, -10, 0, 6, 0, 24, 14);
    cairo_line_to(cr, 24, 18);
    cairo_close_path(cr);
    set(cr, palette::kMint);
    cairo_fill(cr);
    circle(cr, 10, -14, 7);
    set(cr, palette::kButter);
    cairo_fill(cr);
    cairo_restore(cr);
}

void arrow(cairo_t* cr, bool right) {
    cairo_save(cr);
    if (!right) cairo_scale(cr, -1, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, -18, -38);
    cairo_line_to(cr, 22, 0);
    cairo_line_to(cr, -18, 38);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    ui::iconStroke(cr, 18);
    cairo_restore(cr);
}

void bin(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -28, -18);
    cairo_line_to(cr, 28, -18);
    cairo_line_to(cr, 22, 40);
    cairo_line_to(cr, -22, 40);
    cairo_close_path(cr);
    ui::iconFill(cr);
    roundedRect(cr, -36, -32, 72, 12, 5);
    ui::iconFill(cr);
    roundedRect(cr, -10, -42, 20, 12, 4);
    ui::iconFill(cr);
    for (int i = -1; i <= 1; ++i) {
        roundedRect(cr, i * 13 - 3, -8, 6, 38, 3);
        set(cr, withAlpha(palette::kPinkDeep, 0.7));
        cairo_fill(cr);
    }
}

void padlock(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, -10, 22, M_PI, 2 * M_PI);
    cairo_line_to(cr, 22, 4);
    ui::iconStroke(cr, 11);
    cairo_new_path(cr);
    cairo_move_to(cr, -22, 4);
    cairo_line_to(cr, -22, -10);
    ui::iconStroke(cr, 11);
    roundedRect(cr, -34, -2, 68, 50, 12);
    ui::iconFill(cr);
    circle(cr, 0, 18, 7);
    set(cr, palette::kLilacDeep);
    cairo_fill(cr);
    roundedRect(cr, -3, 20, 6, 14, 3);
    cairo_fill(cr);
}

// A hand pressing down: the gate's button says "hold me" without words.
void pressingFinger(cairo_t* cr) {
    cairo_new_path(cr);
    roundedRect(cr, -12, -46, 24, 58, 12);
    roundedRect(cr, -30, -4, 62, 48, 20);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    ui::iconFill(cr);
    roundedRect(cr, -8, -44, 16, 16, 7);
    set(cr, palette::kPink);
    cairo_fill(cr);
}

// --- pictures ----------------------------------------------------------------------------

PictureJob candy(const std::string& path, int size, const Rgba& colour, ui::Icon icon) {
    return {path, size, size, [size, colour, icon](cairo_t* cr) { ui::candyButton(cr, size, colour, icon); }};
}

// The frame around a thumbnail, drawn for nine-slicing: corners of 36, a plain middle. The
// middle is clear, so the photo (drawn under it) shows through.
constexpr int kFrameSize = 96;
void drawThumbFrame(cairo_t* cr) {
    const double s = kFrameSize;
    roundedRect(cr, 4, 4, s - 8, s - 8, 22);
    roundedRect(cr, 14, 14, s - 28, s - 28, 10);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    set(cr, palette::kWhite);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, 4, 4, s - 8, s - 8, 22);
    set(cr, withAlpha(palette::kPink, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    roundedRect(cr, 14, 14, s - 28, s - 28, 10);
    set(cr, withAlpha(palette::kPlum, 0.25));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// What a frame holds while its photo loads, or when the photo cannot be shown.
void drawThumbBlank(cairo_t* cr) {
    roundedRect(cr, 0, 0, 64, 64, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
    stop(g, 0, palette::kCream);
    stop(g, 1, palette::kPinkLight);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// An empty photo frame on a little stand, with a big sparkle: the album waits for a photo.
constexpr int kEmptyW = 380, kEmptyH = 440;
void drawEmptyAlbum(cairo_t* cr) {
    const double cx = kEmptyW / 2.0;
    roundedRect(cr, 50, 40, 280, 330, 34);
    softShadow(cr, 0, 8, 0.22);
    fillCandy(cr, palette::kPink, 40, 370);
    cairo_new_path(cr);
    roundedRect(cr, 50, 40, 280, 330, 34);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    roundedRect(cr, 86, 76, 208, 258, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 76, 0, 334);
    stop(g, 0, palette::kSkyLight);
    stop(g, 1, palette::kLilacLight);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, withAlpha(palette::kPlum, 0.25));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Little hearts at the frame's corners.
    for (int i = 0; i < 4; ++i) {
        heart(cr, i % 2 ? 305 : 75, i / 2 ? 345 : 65, 26);
        set(cr, palette::kWhite);
        cairo_fill(cr);
    }
    // The stand.
    roundedRect(cr, cx - 70, 372, 140, 24, 12);
    fillCandy(cr, palette::kLilac, 372, 396);
    cairo_new_path(cr);
    // The sparkle, as if the empty frame were waiting for something lovely.
    sparkle(cr, cx + 10, 200, 86, palette::kButter);
    sparkle(cr, cx - 62, 130, 34, palette::kWhite);
    sparkle(cr, cx + 70, 282, 26, palette::kWhite);
    sparkle(cr, 318, 40, 40, palette::kButter);
}

// The gate: a ring of beads around the hold button. The track is drawn here; the game lights
// the beads one after the other with kBead pictures as the hold goes on.
constexpr int kRingSize = 360;
constexpr int kBeads = 24;
constexpr double kBeadRadius = 150;
void drawGateRing(cairo_t* cr) {
    const double c = kRingSize / 2.0;
    circle(cr, c, c, kBeadRadius + 24);
    circle(cr, c, c, kBeadRadius - 24);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    softShadow(cr, 0, 4, 0.15);
    set(cr, withAlpha(palette::kLilacLight, 0.9));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < kBeads; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / kBeads;
        circle(cr, c + kBeadRadius * std::cos(a), c + kBeadRadius * std::sin(a), 12);
        set(cr, withAlpha(palette::kLilac, 0.55));
        cairo_fill(cr);
    }
}

void drawGateBead(cairo_t* cr) {
    roundGem(cr, 22, 22, 17, palette::kPinkDeep);
    sparkle(cr, 15, 14, 9, palette::kWhite);
}

// The corner's volume slider: a rounded track (the game stretches it) and a knob.
void drawSliderTrack(cairo_t* cr) {
    roundedRect(cr, 4, 8, 92, 28, 14);
    softShadow(cr, 0, 2, 0.15);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 96, 0);
    stop(g, 0, palette::kSkyLight);
    stop(g, 1, palette::kPink);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void drawSwitch(cairo_t* cr, bool on) {
    roundedRect(cr, 6, 10, 108, 56, 28);
    softShadow(cr, 0, 3, 0.18);
    set(cr, on ? palette::kMintDeep : hex(0xc9c2d6));
    cairo_fill_preserve(cr);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    circle(cr, on ? 86 : 34, 38, 22);
    fillCandy(cr, palette::kWhite, 16, 60);
    cairo_new_path(cr);
}

// The corner's card behind its rows, stretched by the game (nine-slice, corners of 40).
void drawCard(cairo_t* cr) {
    roundedRect(cr, 6, 6, 116, 116, 34);
    softShadow(cr, 0, 4, 0.18);
    set(cr, withAlpha(palette::kWhite, 0.93));
    cairo_fill_preserve(cr);
    set(cr, withAlpha(palette::kLilac, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Calm and soft: a lilac wall with little framed pictures, for the gallery and the corner.
constexpr int kBgW = 720, kBgH = 1600;
void drawGalleryBackground(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kBgH);
    stop(g, 0, palette::kLilacLight);
    stop(g, 0.55, hex(0xfdf3fa));
    stop(g, 1, palette::kPinkLight);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Rng rng(71);
    for (int row = 0; row < 34; ++row)
        for (int col = 0; col < 10; ++col) {
            circle(cr, col * 80 + (row % 2) * 40, row * 48, 5);
            set(cr, hex(0xffffff, 0.6));
            cairo_fill(cr);
        }
    for (int i = 0; i < 36; ++i)
        sparkle(cr, rng.range(0, kBgW), rng.range(0, kBgH), rng.range(6, 13), hex(0xffffff, 0.9));
}

}  // namespace

void addGalleryJobs(Jobs& jobs) {
    jobs.push_back(candy(kGallery + "btn_gallery.png", 116, palette::kMint, framedPhotos));
    jobs.push_back(candy(kGallery + "btn_back.png", 110, palette::kPeach, ui::icon::back));
    jobs.push_back(
        candy(kGallery + "btn_prev.png", 110, palette::kLilac, [](cairo_t* cr) { arrow(cr, false); }));
    jobs.push_back(
        candy(kGallery + "btn_next.png", 110, palette::kLilac, [](cairo_t* cr) { arrow(cr, true); }));
    jobs.push_back(candy(kGallery + "btn_delete.png", 110, palette::kPinkDeep, bin));
    jobs.push_back({kGallery + "thumb_frame.png", kFrameSize, kFrameSize, drawThumbFrame});
    jobs.push_back({kGallery + "thumb_blank.png", 64, 64, drawThumbBlank});
    jobs.push_back({kGallery + "empty_album.png", kEmptyW, kEmptyH, drawEmptyAlbum});
    jobs.push_back({"bg/bg_gallery.jpg", kBgW, kBgH, drawGalleryBackground});

    jobs.push_back(
        candy("config/studio_ui/public/settings_btn_grownups.png", 90, palette::kLilacDeep, padlock));
    jobs.push_back(candy(kCorner + "gate_button.png", 220, palette::kLilac, pressingFinger));
    jobs.push_back({kCorner + "gate_ring.png", kRingSize, kRingSize, drawGateRing});
    jobs.push_back({kCorner + "gate_bead.png", 44, 44, drawGateBead});
    jobs.push_back({kCorner + "slider_track.png", 100, 44, drawSliderTrack});
    jobs.push_back(candy(kCorner + "slider_knob.png", 72, palette::kPinkDeep, [](cairo_t*) {}));
    jobs.push_back({kCorner + "switch_on.png", 120, 76, [](cairo_t* cr) { drawSwitch(cr, true); }});
    jobs.push_back({kCorner + "switch_off.png", 120, 76, [](cairo_t* cr) { drawSwitch(cr, false); }});
    jobs.push_back({kCorner + "card.png", 128, 128, drawCard});
    jobs.push_back(candy(kCorner + "btn_photos.png", 110, palette::kSky, framedPhotos));
}
