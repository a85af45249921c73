// "gelnail/hand.png", the hand on the desk, and "gelnail/finger.png", the close-up finger.
// Both are drawn in design units (y up) around the nail places the game uses, so each finger's
// tip lies under its nail button whatever the nail's shape and length: the cuticle of every nail
// picture sits on the finger, the free edge runs past the fingertip.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "nail_geometry.h"
#include "paint.h"
#include "palette.h"
#include "picture_job.h"

using namespace paint;

namespace {

constexpr double kDeg = M_PI / 180.0;

// One finger in its own frame: origin at the nail centre, +y along the finger towards the tip,
// units of the design (so the frame already carries the nail's scale).
struct Finger {
    nail::FingerPlace place;
    double halfWidth;   // at the tip
    double length;      // from the nail centre back to the base inside the palm
    double baseShiftX;  // lets a finger lean a little against its nail's turn
};

std::vector<Finger> handFingers() {
    std::vector<Finger> f;
    const double lengths[5] = {262, 345, 395, 350, 262};
    const double widen[5] = {1.16, 1.0, 1.0, 1.0, 1.0};
    for (int i = 0; i < 5; ++i) {
        const auto& p = nail::kFingers[i];
        f.push_back({p, nail::kFingerHalfWidth * p.scale * widen[i], lengths[i], 0});
    }
    // The middle finger leans so the ring place lies on its axis.
    f[2].baseShiftX = 7.7;
    return f;
}

void enterFinger(cairo_t* cr, const nail::FingerPlace& p) {
    cairo_translate(cr, p.x, p.y);
    cairo_rotate(cr, -p.rotation * kDeg);  // y-up space: a negative cairo turn is clockwise
}

// Tip of the flesh, in the finger frame.
double tipOffset(const nail::FingerPlace& p) { return (nail::kCenterY - nail::kFingertipY) * p.scale; }

void fingerPath(cairo_t* cr, const Finger& f) {
    double w = f.halfWidth, wb = w * 1.12, tip = tipOffset(f.place), hc = w * 0.95;
    double capY = tip - hc;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, f.baseShiftX + wb, -f.length);
    cairo_curve_to(cr, f.baseShiftX * 0.5 + wb, -f.length * 0.5, w * 1.02, capY - w * 0.8, w, capY);
    cairo_save(cr);
    cairo_translate(cr, 0, capY);
    cairo_scale(cr, w, hc);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_curve_to(cr, -w * 1.02, capY - w * 0.8, f.baseShiftX * 0.5 - wb, -f.length * 0.5, f.baseShiftX - wb,
                   -f.length);
    cairo_close_path(cr);
}

void palmPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 224, 372);
    cairo_curve_to(cr, 280, 366, 400, 366, 476, 366);
    cairo_curve_to(cr, 488, 300, 480, 200, 474, 120);
    cairo_curve_to(cr, 472, 90, 470, 60, 474, 20);
    cairo_line_to(cr, 492, -250);
    cairo_line_to(cr, 252, -250);
    cairo_line_to(cr, 268, 20);
    cairo_curve_to(cr, 270, 60, 262, 110, 246, 170);
    cairo_curve_to(cr, 226, 240, 214, 320, 224, 372);
    cairo_close_path(cr);
}

// The ball of the thumb, which joins the thumb to the palm.
void thenarPath(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 282, 205);
    cairo_rotate(cr, 35 * kDeg);
    ellipse(cr, 0, 0, 52, 92);
    cairo_restore(cr);
}

// Shade across a finger: darker along both sides and a soft rosy tip, fading out towards the
// base so the finger melts into the palm without a seam. `fadeFrom` is where (along the finger,
// from the nail centre) the shading is gone.
void shadeFinger(cairo_t* cr, const Finger& f, double fadeFrom) {
    double w = f.halfWidth, tip = tipOffset(f.place);
    cairo_save(cr);
    fingerPath(cr, f);
    cairo_clip(cr);
    cairo_push_group(cr);
    cairo_pattern_t* across = cairo_pattern_create_linear(-w * 1.15, 0, w * 1.15, 0);
    stop(across, 0, withAlpha(palette::kSkinShade, 0.95));
    stop(across, 0.3, withAlpha(palette::kSkinShade, 0.0));
    stop(across, 0.62, withAlpha(hex(0xffffff), 0.2));
    stop(across, 0.8, withAlpha(palette::kSkinShade, 0.0));
    stop(across, 1, withAlpha(palette::kSkinShade, 0.85));
    cairo_set_source(cr, across);
    cairo_paint(cr);
    cairo_pattern_destroy(across);
    cairo_pattern_t* rosy = cairo_pattern_create_radial(0, tip - w * 0.7, 0, 0, tip - w * 0.7, w * 1.6);
    stop(rosy, 0, hex(0xffa3a8, 0.35));
    stop(rosy, 1, hex(0xffa3a8, 0));
    cairo_set_source(cr, rosy);
    cairo_paint(cr);
    cairo_pattern_destroy(rosy);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade =
        cairo_pattern_create_linear(0, -fadeFrom, 0, -fadeFrom + 70 * f.place.scale / 0.19);
    stop(fade, 0, hex(0, 0));
    stop(fade, 1, hex(0, 1));
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
}

// Knuckle creases across a finger at the given distances below the nail centre.
void creases(cairo_t* cr, const Finger& f, std::initializer_list<double> at, double lineWidth) {
    double w = f.halfWidth;
    cairo_save(cr);
    set(cr, withAlpha(palette::kSkinLine, 0.55));
    cairo_set_line_width(cr, lineWidth);
    for (double d : at) {
        double half = w * 0.52;
        cairo_move_to(cr, -half, -d);
        cairo_curve_to(cr, -half * 0.4, -d - w * 0.12, half * 0.4, -d - w * 0.12, half, -d);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Distance along finger i from its nail centre down to the palm's top edge (about).
double toPalm(int i) {
    static const double d[5] = {230, 292, 342, 312, 214};
    return d[i];
}

void drawHand(cairo_t* cr) {
    cairo_save(cr);
    // Design units, y up, with the hand's centre on the picture's centre.
    cairo_translate(cr, nail::kHandWidth / 2.0 - nail::kHandX, nail::kHandHeight / 2.0 + nail::kHandY);
    cairo_scale(cr, 1, -1);
    auto fingers = handFingers();

    // Outline first, as wide strokes of every part, then the fills on top: only the outer edge of
    // the whole hand keeps a line, with no seams where the parts meet.
    auto allParts = [&](cairo_t* c) {
        palmPath(c);
        thenarPath(c);
        for (const auto& f : fingers) {
            cairo_save(c);
            enterFinger(c, f.place);
            fingerPath(c, f);
            cairo_restore(c);
        }
    };
    cairo_new_path(cr);
    allParts(cr);
    softShadow(cr, 6, -10, 0.12);
    cairo_new_path(cr);
    allParts(cr);
    set(cr, palette::kSkinLine);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);

    // Fingers with their shading, then palm and the ball of the thumb over their bases.
    for (int i = 0; i < 5; ++i) {
        const auto& f = fingers[i];
        cairo_save(cr);
        enterFinger(cr, f.place);
        fingerPath(cr, f);
        set(cr, palette::kSkin);
        cairo_fill(cr);
        shadeFinger(cr, f, toPalm(i) - 10);
        double s = f.place.scale / 0.19;
        if (i == 0)
            creases(cr, f, {120 * s, 130 * s}, 2.5);
        else
            creases(cr, f, {112 * s, 122 * s, 205 * s}, 2.5);
        cairo_restore(cr);
    }
    for (int part = 0; part < 2; ++part) {
        cairo_new_path(cr);
        if (part == 0)
            palmPath(cr);
        else
            thenarPath(cr);
        set(cr, palette::kSkin);
        cairo_fill(cr);
    }
    // Palm shading: darker towards the outer edges, none where the fingers join.
    cairo_save(cr);
    palmPath(cr);
    cairo_clip(cr);
    cairo_push_group(cr);
    cairo_pattern_t* sides = cairo_pattern_create_linear(215, 0, 495, 0);
    stop(sides, 0, withAlpha(palette::kSkinShade, 0.85));
    stop(sides, 0.22, withAlpha(palette::kSkinShade, 0));
    stop(sides, 0.55, hex(0xffffff, 0.12));
    stop(sides, 0.82, withAlpha(palette::kSkinShade, 0));
    stop(sides, 1, withAlpha(palette::kSkinShade, 0.85));
    cairo_set_source(cr, sides);
    cairo_paint(cr);
    cairo_pattern_destroy(sides);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 370, 0, 300);
    stop(fade, 0, hex(0, 0));
    stop(fade, 1, hex(0, 1));
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
    // The web between thumb and index finger.
    set(cr, withAlpha(palette::kSkinLine, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 236, 318);
    cairo_curve_to(cr, 246, 300, 262, 288, 282, 282);
    cairo_stroke(cr);
    // Knuckle dimples just below where each finger joins.
    set(cr, withAlpha(palette::kSkinLine, 0.35));
    cairo_set_line_width(cr, 3);
    for (int i = 1; i < 5; ++i) {
        const auto& f = fingers[i];
        cairo_save(cr);
        enterFinger(cr, f.place);
        double y = -toPalm(i) - 18, x = f.baseShiftX * toPalm(i) / f.length;
        cairo_move_to(cr, x - f.halfWidth * 0.4, y);
        cairo_curve_to(cr, x - f.halfWidth * 0.15, y - 6, x + f.halfWidth * 0.15, y - 6,
                       x + f.halfWidth * 0.4, y);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    // Faint tendons running down the back of the hand.
    for (double x : {290.0, 352.0, 412.0}) {
        cairo_move_to(cr, x, 330);
        cairo_curve_to(cr, x + 4, 290, x + 10, 250, x + 14, 200);
        cairo_set_source_rgba(cr, palette::kSkinLine.r, palette::kSkinLine.g, palette::kSkinLine.b, 0.16);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }

    // A lilac knitted sleeve ends the arm.
    cairo_new_path(cr);
    cairo_move_to(cr, 236, -120);
    cairo_curve_to(cr, 320, -100, 420, -100, 508, -124);
    cairo_line_to(cr, 522, -310);
    cairo_line_to(cr, 224, -310);
    cairo_close_path(cr);
    softShadow(cr, 0, -4, 0.15);
    fillCandy(cr, palette::kLilac, -110, -290);
    set(cr, palette::kLilacDeep);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    set(cr, withAlpha(palette::kLilacDeep, 0.45));
    for (int i = 0; i < 12; ++i) {
        double x = 252 + i * 22.5;
        cairo_move_to(cr, x, -118 + std::sin(i * 0.5) * 2);
        cairo_line_to(cr, x + 1, -300);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawCloseFinger(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, nail::kCloseFingerWidth / 2.0 - nail::kCloseFingerX,
                    nail::kCloseFingerHeight / 2.0 + nail::kCloseFingerY);
    cairo_scale(cr, 1, -1);
    Finger f{{nail::kCloseNailX, nail::kCloseNailY, 0, 1.0}, nail::kFingerHalfWidth, 900, 0};
    enterFinger(cr, f.place);
    fingerPath(cr, f);
    set(cr, palette::kSkinLine);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    set(cr, palette::kSkin);
    cairo_fill(cr);
    shadeFinger(cr, f, 1000);
    // Knuckle creases below the nail.
    set(cr, withAlpha(palette::kSkinLine, 0.6));
    cairo_set_line_width(cr, 5);
    for (double y : {-300.0, -322.0, -560.0}) {
        double half = y < -500 ? 70 : 92;
        cairo_move_to(cr, -half, y);
        cairo_curve_to(cr, -half * 0.4, y - 14, half * 0.4, y - 14, half, y);
        cairo_stroke(cr);
    }
    // The skin fold around the cuticle, shared by every nail shape and length.
    double cuticle = nail::kCenterY - nail::kCuticleY, side = nail::kCenterY - nail::kCuticleSideY;
    double a = nail::kHalfWidth + 7;
    cairo_move_to(cr, -a, side + 30);
    cairo_line_to(cr, -a, side);
    cairo_curve_to(cr, -a, cuticle + 2, -a * 0.55, cuticle - 10, 0, cuticle - 10);
    cairo_curve_to(cr, a * 0.55, cuticle - 10, a, cuticle + 2, a, side);
    cairo_line_to(cr, a, side + 30);
    set(cr, withAlpha(palette::kSkinLine, 0.45));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void addHandJobs(Jobs& jobs) {
    jobs.push_back({"gelnail/hand.png", nail::kHandWidth, nail::kHandHeight, drawHand});
    jobs.push_back(
        {"gelnail/finger.png", nail::kCloseFingerWidth, nail::kCloseFingerHeight, drawCloseFinger});
}
