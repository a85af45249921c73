// The application's icon: a pink polish bottle with a sparkle on a soft lilac tile, for the
// window, the desktop's launcher and its menus. Drawn once on a 256-unit grid and scaled to each
// size the icon theme keeps, so every size is sharp ("icons/glimmerly-N.png").
#include <cairo.h>

#include <string>

#include "paint.h"
#include "palette.h"
#include "picture_job.h"

using namespace paint;

namespace {

void drawIcon(cairo_t* cr, int size) {
    cairo_scale(cr, size / 256.0, size / 256.0);

    // The tile, with room around it for the launcher's own shadow.
    roundedRect(cr, 12, 12, 232, 232, 52);
    cairo_pattern_t* tile = cairo_pattern_create_linear(0, 12, 0, 244);
    stop(tile, 0, palette::kLilacLight);
    stop(tile, 1, palette::kPinkLight);
    cairo_set_source(cr, tile);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(tile);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);

    // The bottle: a round glass body, a neck and a tall white cap.
    roundedRect(cr, 64, 104, 128, 120, 40);
    softShadow(cr, 0, 5, 0.2);
    fillCandy(cr, palette::kPink, 104, 224);
    set(cr, palette::kPinkDeep);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    roundedRect(cr, 104, 88, 48, 22, 6);
    fillCandy(cr, palette::kPinkDeep, 88, 110);
    cairo_new_path(cr);
    roundedRect(cr, 100, 30, 56, 64, 14);
    fillCandy(cr, palette::kCream, 30, 94);
    set(cr, palette::kPlum);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);

    // Gloss on the glass and a heart on the label.
    ellipse(cr, 92, 140, 12, 24);
    set(cr, hex(0xffffff, 0.65));
    cairo_fill(cr);
    heart(cr, 132, 170, 44);
    set(cr, palette::kWhite);
    cairo_fill(cr);

    sparkle(cr, 200, 64, 34, palette::kButter);
    sparkle(cr, 54, 70, 18, palette::kWhite);
}

}  // namespace

void addAppIconJobs(Jobs& jobs) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        jobs.push_back({"icons/glimmerly-" + std::to_string(size) + ".png", size, size,
                        [size](cairo_t* cr) { drawIcon(cr, size); }});
}
