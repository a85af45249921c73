// Where nails and fingers are. Every nail-sized picture (outline, gloss, polish, flash, sticker)
// shares one size so the game can swap them on the same sprite; all lengths of a shape share the
// cuticle line, and only the free edge grows. The hand and the close-up finger are drawn around
// these numbers and the places where the game puts the nails.
#pragma once

#include <cairo.h>

namespace nail {

// Picture size and landmarks, in picture pixels (y down).
constexpr int kWidth = 300;
constexpr int kHeight = 440;
constexpr double kCenterX = kWidth / 2.0;
constexpr double kCenterY = kHeight / 2.0;
constexpr double kHalfWidth = 118;        // half the nail's width at its sides
constexpr double kCuticleY = 420;         // lowest point of the rounded cuticle edge
constexpr double kCuticleSideY = 372;     // where the cuticle curve meets the sides
constexpr double kFingertipY = 205;       // end of the flesh under the nail
constexpr double kSmileY = 222;           // where the free edge starts (at the middle of the nail)
constexpr double kFingerHalfWidth = 160;  // the finger around the nail, at scale 1

constexpr int kShapeCount = 4;   // 0 round, 1 square, 2 almond, 3 pointed
constexpr int kLengthCount = 4;  // 0 shortest .. 3 longest

// Top of the free edge for a length.
double tipY(int length);
// Appends the outline of nail (shape, length) as a closed sub-path.
void outline(cairo_t* cr, int shape, int length);
// Appends the smile line region: everything above the curved free-edge line.
void freeEdgeRegion(cairo_t* cr);

// ---- the hand in the make screen (design units, y up) ----
struct FingerPlace {
    double x, y;      // nail centre
    double rotation;  // clockwise degrees
    double scale;
};
// Finger ids 1..5, index 0 = finger 1 (the thumb, leftmost and lowest).
constexpr FingerPlace kFingers[5] = {
    {86, 392.63, -57, 0.19},  {201.71, 679.97, -9, 0.19}, {318, 719, 0, 0.19},
    {411.62, 694.8, 4, 0.18}, {532.08, 579.59, 22, 0.14},
};
constexpr double kHandX = 349, kHandY = 264;  // centre of "gelnail/hand.png"
// Tall enough that the sleeve reaches below the bottom of a 9:21 screen (design y -267).
constexpr int kHandWidth = 640, kHandHeight = 1100;
constexpr double kRingX = 324, kRingY = 411;
constexpr double kBraceletX = 371, kBraceletY = 75;

// The close-up: finger picture centre and the big nail's centre (scale 1).
constexpr double kCloseFingerX = 320, kCloseFingerY = 251;
constexpr double kCloseNailX = 320, kCloseNailY = 600;
constexpr int kCloseFingerWidth = 380, kCloseFingerHeight = 960;

}  // namespace nail
