/*
 * frameForWindow picks the frame for a window at launch, and placeFrame then scales and centres
 * that frame in a window of any size.
 */
#include "stage/app/frame_fit.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Whole pixels, never below one.
float wholePixels(double v) { return float(std::max(1.0, std::round(v))); }

}  // namespace

Size frameForWindow(const Size& window, const FrameShape& shape) {
    const double w = std::max(1.0, std::round(double(window.width)));
    const double h = std::max(1.0, std::round(double(window.height)));
    // Shapes are compared in whole numbers, so 768 x 1024 is exactly 3 : 4 and stays as it is.
    if (shape.landscape.isSet() && w > h) {
        // With landscape 9 : 16, a 1600 x 900 window gives 900 * 9 / 16 = 506.25, so 506 x 900.
        // Returning here skips the other two limits.
        return Size(wholePixels(h * shape.landscape.width / shape.landscape.height), float(h));
    }
    if (shape.widest.isSet() && w * shape.widest.height > h * shape.widest.width) {
        return Size(wholePixels(h * shape.widest.width / shape.widest.height), float(h));
    }
    if (shape.tallest.isSet() && w * shape.tallest.height < h * shape.tallest.width) {
        return Size(float(w), wholePixels(w * shape.tallest.height / shape.tallest.width));
    }
    return Size(float(w), float(h));
}

FramePlacement placeFrame(const Size& frame, const Size& window) {
    FramePlacement p;
    // Empty sizes must leave before the divisions below.
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0 || frame == window) {
        p.rect = Rect(0, 0, window.width, window.height);
        p.fillsWindow = true;
        return p;
    }
    // The smaller ratio keeps both sides inside: 600 x 800 in 1200 x 1000 takes 1.25, giving 750 x
    // 1000 at x = 225.
    const double scale = std::min(double(window.width) / frame.width, double(window.height) / frame.height);
    // The cap stops rounding from exceeding a fractional window size.
    const float w = std::min(window.width, wholePixels(frame.width * scale));
    const float h = std::min(window.height, wholePixels(frame.height * scale));
    p.rect = Rect(std::floor((window.width - w) / 2), std::floor((window.height - h) / 2), w, h);
    p.fillsWindow = w >= window.width && h >= window.height;
    return p;
}

}  // namespace stage
