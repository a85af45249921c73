// How a game frame is shown in a window of another shape: which frame a launch lays out in,
// and where that frame sits, scaled to fit and centred, in a window of any size. Pure maths with
// no window system or GL, so every host (desktop window, headless surface, browser canvas) shows
// the frame the same way. It does not draw the bars around the frame; the renderer does.
#pragma once

#include "stage/base/types.h"

namespace stage {

// A shape as width : height in whole numbers (9 : 16). Zero on either side means "no limit".
struct Aspect {
    int width = 0;
    int height = 0;
    bool isSet() const { return width > 0 && height > 0; }
};

// The shapes a game's frame may take. A window wider than `widest` gets a frame of that shape
// as tall as the window, one taller than `tallest` a frame of that shape as wide as the window,
// and a landscape window (wider than high) a frame of `landscape` shape as tall as the window.
// The default shape takes the window as it is.
struct FrameShape {
    Aspect widest;
    Aspect tallest;
    Aspect landscape;
};

// The frame (in pixels, whole numbers) a launch in a window of this size lays out in.
Size frameForWindow(const Size& window, const FrameShape& shape);

// Where a frame of `frame` pixels is drawn in a window of `window` pixels: the largest whole-
// pixel rectangle of the frame's shape that fits, centred. `rect` has its origin at the window's
// top-left, y down. A frame as large as the window fills it exactly.
struct FramePlacement {
    Rect rect;
    bool fillsWindow = true;
};
FramePlacement placeFrame(const Size& frame, const Size& window);

}  // namespace stage
