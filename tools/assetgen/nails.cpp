// The bare nails "gelnail/nail/N.png" (N = shape * 4 + length) and their glosses
// "gelnail/nail/N_1.png". The nail picture is also the paint mask, so everything drawn here stays
// inside the outline; the gloss adds the shine and a faint rim that keeps a painted nail's edge
// readable.
#include <cmath>
#include <string>

#include "nail_geometry.h"
#include "nail_pictures.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"

using namespace paint;

namespace nailpic {

void drawBareNail(cairo_t* cr, int shape, int length) {
    cairo_save(cr);
    nail::outline(cr, shape, length);
    cairo_pattern_t* bed = cairo_pattern_create_linear(0, nail::tipY(length), 0, nail::kCuticleY);
    stop(bed, 0, lighten(palette::kNailBed, 0.25));
    stop(bed, 1, darken(palette::kNailBed, 0.04));
    cairo_set_source(cr, bed);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bed);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Lunula: the pale half-moon at the cuticle.
    ellipse(cr, nail::kCenterX, nail::kCuticleY - 6, 72, 46);
    set(cr, withAlpha(lighten(palette::kNailBed, 0.6), 0.8));
    cairo_fill(cr);
    // Free edge.
    nail::freeEdgeRegion(cr);
    set(cr, palette::kNailEdge);
    cairo_fill(cr);
    // Soft darker sides give the nail its curve.
    cairo_pattern_t* sides = cairo_pattern_create_linear(nail::kCenterX - nail::kHalfWidth, 0,
                                                         nail::kCenterX + nail::kHalfWidth, 0);
    stop(sides, 0, hex(0xc86f78, 0.22));
    stop(sides, 0.2, hex(0xc86f78, 0));
    stop(sides, 0.8, hex(0xc86f78, 0));
    stop(sides, 1, hex(0xc86f78, 0.22));
    cairo_set_source(cr, sides);
    cairo_paint(cr);
    cairo_pattern_destroy(sides);
    cairo_reset_clip(cr);
    nail::outline(cr, shape, length);
    set(cr, palette::kNailLine);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawGloss(cairo_t* cr, int shape, int length) {
    const double yT = nail::tipY(length), cx = nail::kCenterX, a = nail::kHalfWidth;
    cairo_save(cr);
    nail::outline(cr, shape, length);
    cairo_clip(cr);
    // Faint rim.
    nail::outline(cr, shape, length);
    cairo_set_source_rgba(cr, 0.45, 0.15, 0.3, 0.22);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    nail::outline(cr, shape, length);
    cairo_set_source_rgba(cr, 0.45, 0.15, 0.3, 0.18);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // A long curved streak of light down the left side.
    double top = yT + (shape >= 2 ? 70 : 34), bottom = nail::kCuticleSideY - 6;
    double x0 = cx - a * 0.62;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + 10, top);
    cairo_curve_to(cr, x0 - 8, top + (bottom - top) * 0.3, x0 - 8, bottom - 50, x0 + 4, bottom);
    cairo_line_to(cr, x0 + 30, bottom - 6);
    cairo_curve_to(cr, x0 + 20, bottom - 60, x0 + 22, top + (bottom - top) * 0.3, x0 + 34, top + 6);
    cairo_close_path(cr);
    cairo_pattern_t* streak = cairo_pattern_create_linear(0, top, 0, bottom);
    stop(streak, 0, hex(0xffffff, 0.85));
    stop(streak, 0.7, hex(0xffffff, 0.5));
    stop(streak, 1, hex(0xffffff, 0.0));
    cairo_set_source(cr, streak);
    cairo_fill(cr);
    cairo_pattern_destroy(streak);
    // A thinner one on the right and a bright dot near the tip.
    double x1 = cx + a * 0.58;
    double r0 = top + 40, r1 = bottom - 40;
    cairo_move_to(cr, x1, r0);
    cairo_curve_to(cr, x1 + 10, r0 + (r1 - r0) * 0.33, x1 + 10, r0 + (r1 - r0) * 0.66, x1 + 2, r1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    circle(cr, cx - a * 0.2, top + 8, 9);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    // Broad soft sheen over the upper half.
    cairo_pattern_t* sheen = cairo_pattern_create_radial(cx - 30, yT + 60, 10, cx - 30, yT + 60, 190);
    stop(sheen, 0, hex(0xffffff, 0.22));
    stop(sheen, 1, hex(0xffffff, 0));
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
}

}  // namespace nailpic

void addNailJobs(Jobs& jobs) {
    for (int shape = 0; shape < nail::kShapeCount; ++shape) {
        for (int length = 0; length < nail::kLengthCount; ++length) {
            int n = shape * nail::kLengthCount + length;
            jobs.push_back({"gelnail/nail/" + std::to_string(n) + ".png", nail::kWidth, nail::kHeight,
                            [shape, length](cairo_t* cr) { nailpic::drawBareNail(cr, shape, length); }});
            jobs.push_back({"gelnail/nail/" + std::to_string(n) + "_1.png", nail::kWidth, nail::kHeight,
                            [shape, length](cairo_t* cr) { nailpic::drawGloss(cr, shape, length); }});
        }
    }
}
