#include "nail_geometry.h"

#include <algorithm>

namespace nail {

double tipY(int length) {
    static const double kTips[kLengthCount] = {190, 138, 84, 26};
    return kTips[std::clamp(length, 0, kLengthCount - 1)];
}

void outline(cairo_t* cr, int shape, int length) {
    const double cx = kCenterX, a = kHalfWidth, yT = tipY(length);
    const double sideLimit = kCuticleSideY - 20;
    cairo_new_sub_path(cr);
    // Cuticle: a soft U from the left side down to the bottom and up to the right side.
    cairo_move_to(cr, cx - a, kCuticleSideY);
    cairo_curve_to(cr, cx - a, kCuticleY - 10, cx - a * 0.55, kCuticleY, cx, kCuticleY);
    cairo_curve_to(cr, cx + a * 0.55, kCuticleY, cx + a, kCuticleY - 10, cx + a, kCuticleSideY);
    switch (shape) {
    case 1: {  // square with softly rounded corners and a slight flare
        double r = a * 0.26, at = a * 1.03;
        cairo_line_to(cr, cx + at, yT + r);
        cairo_curve_to(cr, cx + at, yT + r * 0.35, cx + at - r * 0.35, yT, cx + at - r, yT);
        cairo_line_to(cr, cx - at + r, yT);
        cairo_curve_to(cr, cx - at + r * 0.35, yT, cx - at, yT + r * 0.35, cx - at, yT + r);
        break;
    }
    case 2: {  // almond: long taper to a rounded point
        double ys = std::min(yT + a * 1.35, sideLimit), h = ys - yT;
        cairo_line_to(cr, cx + a, ys);
        cairo_curve_to(cr, cx + a, ys - h * 0.55, cx + a * 0.42, yT, cx, yT);
        cairo_curve_to(cr, cx - a * 0.42, yT, cx - a, ys - h * 0.55, cx - a, ys);
        break;
    }
    case 3: {  // pointed: straight-sided taper to a sharp tip
        double ys = std::min(yT + a * 1.7, sideLimit), h = ys - yT;
        cairo_line_to(cr, cx + a, ys);
        cairo_curve_to(cr, cx + a, ys - h * 0.45, cx + a * 0.14, yT + h * 0.12, cx, yT);
        cairo_curve_to(cr, cx - a * 0.14, yT + h * 0.12, cx - a, ys - h * 0.45, cx - a, ys);
        break;
    }
    default: {  // round: an oval free edge
        double ry = std::min(a * 0.85, sideLimit - yT), ys = yT + ry;
        cairo_line_to(cr, cx + a, ys);
        cairo_curve_to(cr, cx + a, ys - ry * 0.552, cx + a * 0.552, yT, cx, yT);
        cairo_curve_to(cr, cx - a * 0.552, yT, cx - a, ys - ry * 0.552, cx - a, ys);
        break;
    }
    }
    cairo_close_path(cr);
}

void freeEdgeRegion(cairo_t* cr) {
    // The smile line dips towards the sides, as on a real nail.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, kWidth, 0);
    cairo_line_to(cr, kWidth, kSmileY + 40);
    cairo_curve_to(cr, kCenterX + kHalfWidth * 0.7, kSmileY - 6, kCenterX + 40, kSmileY - 10, kCenterX,
                   kSmileY - 10);
    cairo_curve_to(cr, kCenterX - 40, kSmileY - 10, kCenterX - kHalfWidth * 0.7, kSmileY - 6, 0,
                   kSmileY + 40);
    cairo_close_path(cr);
}

}  // namespace nail
