/*
 * Fits art supplied as a callback into a small framed icon of fixed size. Both functions work out
 * one uniform scale, centre the art with a translation, clip to the frame and then run the
 * callback in the art's own units. Everything sits between a save and a restore, so a transform or
 * clip set by the callback ends with the icon.
 */
#include "icons.h"

#include <algorithm>

#include "nail_geometry.h"
#include "nail_pictures.h"
#include "paint.h"
#include "palette.h"

using namespace paint;

namespace icons {

void drawNailIcon(cairo_t* cr, const std::function<void(cairo_t*)>& fill) {
    const int shape = 0, length = 2;
    // The nail's box inside the nail picture.
    double nx = nail::kCenterX - nail::kHalfWidth, ny = nail::tipY(length);
    double nw = nail::kHalfWidth * 2, nh = nail::kCuticleY - ny;
    // The smaller ratio wins, which leaves at least 11 units free at each side and 8 above and
    // below for the white rim and shadow.
    double s = std::min((kPanelIconWidth - 22) / nw, (kPanelIconHeight - 16) / nh);
    cairo_save(cr);
    cairo_translate(cr, (kPanelIconWidth - nw * s) / 2 - nx * s, (kPanelIconHeight - nh * s) / 2 - ny * s);
    cairo_scale(cr, s, s);
    nail::outline(cr, shape, length);
    softShadow(cr, 0, 10, 0.25);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
    nailpic::drawBareNail(cr, shape, length);
    cairo_save(cr);
    nail::outline(cr, shape, length);
    cairo_clip(cr);
    fill(cr);
    cairo_restore(cr);
    nailpic::drawGloss(cr, shape, length);
    nail::outline(cr, shape, length);
    set(cr, withAlpha(palette::kPlum, 0.6));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawTileIcon(cairo_t* cr, int width, int height, double artWidth, double artHeight,
                  const std::function<void(cairo_t*)>& art) {
    double m = 6;
    cairo_save(cr);
    roundedRect(cr, m, m, width - 2 * m, height - 2 * m, 24);
    softShadow(cr, 0, 3, 0.2);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(width / 2.0, height * 0.35, 4, width / 2.0, height / 2.0, height * 0.6);
    stop(g, 0, palette::kWhite);
    stop(g, 1, palette::kPinkLight);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    set(cr, withAlpha(palette::kPink, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, m + 2, m + 2, width - 2 * m - 4, height - 2 * m - 4, 22);
    cairo_clip(cr);
    double box = std::min(width, height) - 2 * m - 8;
    // For a 100 by 84 ring in a 110 tile, box is 90 and s is 0.9 * 1.12 = 1.008, so art can run
    // past box and relies on the clip above.
    double s = std::min(box / artWidth, box / artHeight) * 1.12;
    cairo_translate(cr, width / 2.0 - artWidth * s / 2, height / 2.0 - artHeight * s / 2);
    cairo_scale(cr, s, s);
    art(cr);
    cairo_restore(cr);
}

}  // namespace icons
