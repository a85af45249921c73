// Polish pictures for each of the 33 colours: the gel polish target "gelnail/nail_polish1/N.png",
// the glitter target "gelnail/flash/N.png" (both nail-sized: the brush shows them through the
// nail's outline) and the swatch "gelnail/nail_polish1/icon/N.png", the body of the polish bottle
// whose glass and cap ("gelnail/color_ld/nail_1.png") are drawn over it.
#include <cmath>
#include <string>

#include "nail_geometry.h"
#include "nail_pictures.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "polish_pictures.h"
#include "rng.h"

using namespace paint;

namespace nailpic {

// Paints the nail and bottle pictures for one polish colour and queues them as jobs. The three
// draw functions look up a base colour with palette::polish, lay a gradient made of lighter and
// darker versions of it, and put their details on top. The two nail-sized pictures cover the whole
// surface, while the swatch fills a rounded rectangle and leaves the corners unpainted.
// addPolishJobs draws nothing itself: it stores callbacks that paint once a job is run with a
// cairo context. Each draw function brackets its work in cairo_save and cairo_restore, so the
// caller's source and line width come back unchanged.
void drawPolish(cairo_t* cr, int colour) {
    Rgba c = palette::polish(colour);
    cairo_save(cr);
    // Light from the upper left, a little deeper towards the sides and the cuticle.
    cairo_pattern_t* g = cairo_pattern_create_radial(118, 150, 20, 150, 230, 300);
    stop(g, 0, lighten(c, 0.16));
    stop(g, 0.55, c);
    stop(g, 1, darken(c, 0.14));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    if (palette::isMetallic(colour)) {
        // The outer stops have zero alpha because cairo extends the end colours past the stops.
        // With opaque ends, the band would tint the whole nail instead of a diagonal streak.
        cairo_pattern_t* band = cairo_pattern_create_linear(0, 60, nail::kWidth, 360);
        stop(band, 0.25, withAlpha(lighten(c, 0.6), 0));
        stop(band, 0.45, withAlpha(lighten(c, 0.7), 0.55));
        stop(band, 0.6, withAlpha(lighten(c, 0.6), 0));
        cairo_set_source(cr, band);
        cairo_paint(cr);
        cairo_pattern_destroy(band);
    }
    cairo_restore(cr);
}

void drawFlash(cairo_t* cr, int colour) {
    Rgba c = palette::polish(colour);
    cairo_save(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, nail::kWidth, nail::kHeight);
    stop(g, 0, lighten(c, 0.25));
    stop(g, 0.5, c);
    stop(g, 1, darken(c, 0.2));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The seed depends on the colour alone, so a picture repeats exactly while colours differ in
    // their scatter. Every draw advances the same state: adding or reordering one moves the
    // details drawn after it.
    Rng rng(1000 + colour);
    const Rgba flecks[] = {hex(0xffffff), lighten(c, 0.65), palette::kGold,
                           hex(0xd8f4ff), hex(0xffd6f2),    darken(c, 0.25)};
    // Fine dust, then bigger hexagonal flakes that catch the light.
    for (int i = 0; i < 900; ++i) {
        // Separate declarators fix the order, x before y. Two draws inside one call's arguments
        // could be evaluated in either order.
        double x = rng.range(0, nail::kWidth), y = rng.range(0, nail::kHeight);
        const Rgba& f = flecks[rng.below(6)];
        set(cr, withAlpha(f, rng.range(0.45, 0.95)));
        circle(cr, x, y, rng.range(0.8, 2.6));
        cairo_fill(cr);
    }
    for (int i = 0; i < 140; ++i) {
        double x = rng.range(0, nail::kWidth), y = rng.range(0, nail::kHeight);
        double r = rng.range(3, 6.5), a0 = rng.range(0, M_PI);
        cairo_new_sub_path(cr);
        for (int k = 0; k < 6; ++k) {
            double a = a0 + k * M_PI / 3;
            if (k == 0)
                cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
            else
                cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        cairo_close_path(cr);
        // Picks from the first five colours, leaving out the darkened one that the dust may use.
        const Rgba& f = flecks[rng.below(5)];
        set(cr, withAlpha(f, rng.range(0.6, 1.0)));
        cairo_fill(cr);
    }
    for (int i = 0; i < 16; ++i) {
        double x = rng.range(20, nail::kWidth - 20), y = rng.range(20, nail::kHeight - 20);
        sparkle(cr, x, y, rng.range(7, 15), hex(0xffffff, 0.95));
    }
    cairo_restore(cr);
}

}  // namespace nailpic

namespace polishpic {

void drawSwatch(cairo_t* cr, int colour) {
    Rgba c = palette::polish(colour);
    cairo_save(cr);
    // The 3-unit outline is centred on this path and reaches 1.5 outwards, so the inset of 4
    // leaves 2.5 clear and the edge is not cut off.
    roundedRect(cr, 4, 4, kSwatchWidth - 8, kSwatchHeight - 8, 28);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kSwatchWidth, kSwatchHeight);
    stop(g, 0, lighten(c, 0.22));
    stop(g, 0.55, c);
    stop(g, 1, darken(c, 0.18));
    cairo_set_source(cr, g);
    // Keeps the path for the outline stroked below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, darken(c, 0.28));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace polishpic

// The callbacks capture the index by value because they outlive the loop turn. It serves as both
// file number and colour, so colour 7 gives three pictures named 7.png.
void addPolishJobs(Jobs& jobs) {
    for (int i = 0; i < palette::kPolishCount; ++i) {
        std::string n = std::to_string(i);
        jobs.push_back({"gelnail/nail_polish1/" + n + ".png", nail::kWidth, nail::kHeight,
                        [i](cairo_t* cr) { nailpic::drawPolish(cr, i); }});
        jobs.push_back({"gelnail/flash/" + n + ".png", nail::kWidth, nail::kHeight,
                        [i](cairo_t* cr) { nailpic::drawFlash(cr, i); }});
        jobs.push_back({"gelnail/nail_polish1/icon/" + n + ".png", polishpic::kSwatchWidth,
                        polishpic::kSwatchHeight, [i](cairo_t* cr) { polishpic::drawSwatch(cr, i); }});
    }
}
