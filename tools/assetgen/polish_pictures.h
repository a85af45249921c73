// Sizes shared by the polish swatch and the bottle frame drawn over it. The workspace puts the
// swatch at (321, 179) and the frame's centre at (320.5, 221.5): the frame is the bottle's glass
// and cap, standing 42.5 units higher than the body colour it frames.
#pragma once

#include <cairo.h>

namespace polishpic {

constexpr int kSwatchWidth = 120, kSwatchHeight = 118;
constexpr int kFrameWidth = 150, kFrameHeight = 210;
// The swatch's centre inside the frame picture (pixels, y down).
constexpr double kSwatchInFrameX = kFrameWidth / 2.0 + 0.5;
constexpr double kSwatchInFrameY = kFrameHeight / 2.0 + 42.5;

void drawSwatch(cairo_t* cr, int colour);
// A wheel entry: a round pot of polish seen from above.
void drawWheelEntry(cairo_t* cr, int colour);
constexpr int kWheelEntrySize = 76;

}  // namespace polishpic
