// Display metrics of the game: the fixed 640 x 960 design frame, the visible screen measured in
// design units, and the conversions from design positions and sizes to node positions and sizes.
// The globals are written once during launch (LaunchDelegate::_initialPavoResolution) and only
// read afterwards; nothing may read them before the launch has computed them.
#pragma once

#include "stage.h"

namespace pavoFramework {

extern stage::Size DESIGN_SIZE;    // the design frame (640 x 960)
extern stage::Size SCREEN_SIZE;    // the whole visible screen in design units
extern stage::Size DESIGN_OFFSET;  // half the surplus of the screen over the design frame
extern int RESOLUTION_TYPE;        // 0 normal, 1 HD (design values doubled)
extern float DESIGN_SCALE;         // device pixels per design unit (the smaller ratio)
extern float BAC_SCALE;            // the larger ratio: a design-sized picture covers the frame

constexpr int kResolutionNormal = 0;
constexpr int kResolutionHD = 1;

// A size in design units, doubled in HD mode.
stage::Size CFSize(const stage::Size& size);
stage::Size CFSize(float width, float height);
// A length in design units, doubled in HD mode.
float CFValue(float value);
// A design position as a node position. farEdge keeps the distance from the right and top
// edges (adds twice the offset); centred places it in the design frame centred on the screen
// (adds the offset once); neither takes it as measured from the screen's lower-left corner.
// farEdge wins when both are set.
stage::Vec2 CFVec2(float x, float y, bool farEdge, bool centred);
stage::Vec2 CFVec2(const stage::Vec2& point, bool farEdge, bool centred);

// Everything the metric computation produces, so it can be computed without touching a view.
struct DisplayMetrics {
    int resolutionType = kResolutionNormal;
    stage::Size designSize;
    stage::Size screenSize;
    stage::Size designOffset;
    stage::Size designResolution;  // what the view's design resolution is set to
    float designScale = 1;
    float bacScale = 1;
};

// The metric computation for a frame of frame.width x frame.height pixels. hdEnabled and
// platform decide the HD mode; a tablet below 2048 pixels keeps currentType.
DisplayMetrics computeDisplayMetrics(const stage::Size& frame, const stage::Size& design, bool hdEnabled,
                                     stage::TargetPlatform platform, int currentType);
// Writes the globals above.
void applyDisplayMetrics(const DisplayMetrics& metrics);

}  // namespace pavoFramework
