/*
 * Turns the window's pixel size into a scale, a visible screen size and an offset around the
 * design frame, then uses them to place things. computeDisplayMetrics only calculates;
 * applyDisplayMetrics copies its result into the globals. The CF conversions read those globals on
 * each call, so a position converted before the metrics are applied is not corrected later.
 */
#include "framework/DisplayMetrics.h"

#include <algorithm>
#include <cmath>

namespace pavoFramework {

stage::Size DESIGN_SIZE;
stage::Size SCREEN_SIZE;
stage::Size DESIGN_OFFSET;
int RESOLUTION_TYPE = kResolutionNormal;
float DESIGN_SCALE = 0;
float BAC_SCALE = 0;

namespace {
float factor(int type) { return type == kResolutionHD ? 2.0f : 1.0f; }
}  // namespace

stage::Size CFSize(const stage::Size& size) { return CFSize(size.width, size.height); }

stage::Size CFSize(float width, float height) {
    const float f = factor(RESOLUTION_TYPE);
    return stage::Size(width * f, height * f);
}

float CFValue(float value) { return value * factor(RESOLUTION_TYPE); }

stage::Vec2 CFVec2(float x, float y, bool farEdge, bool centred) {
    const float f = factor(RESOLUTION_TYPE);
    stage::Vec2 p(x * f, y * f);
    if (farEdge) {
        // With an offset of (0, 88.9) the screen is about 1137.8 high: y = 900 becomes 1077.8,
        // still 60 below the top as in the 960 frame.
        p.x += 2 * DESIGN_OFFSET.width;
        p.y += 2 * DESIGN_OFFSET.height;
    } else if (centred) {
        p.x += DESIGN_OFFSET.width;
        p.y += DESIGN_OFFSET.height;
    }
    return p;
}

stage::Vec2 CFVec2(const stage::Vec2& point, bool farEdge, bool centred) {
    return CFVec2(point.x, point.y, farEdge, centred);
}

DisplayMetrics computeDisplayMetrics(const stage::Size& frame, const stage::Size& design, bool hdEnabled,
                                     stage::TargetPlatform platform, int currentType) {
    DisplayMetrics m;
    m.resolutionType = currentType;
    // A view or design that reports no size would divide by zero below; fall back to the
    // standard design frame so every position stays finite.
    const bool designOk = design.width > 0 && design.height > 0;
    const stage::Size usedDesign = designOk ? design : stage::Size(640, 960);
    const bool frameOk = frame.width > 0 && frame.height > 0;
    if (!designOk || !frameOk) {
        stage::log("pavoFramework: frame %gx%g or design %gx%g unusable; using the design frame", frame.width,
                   frame.height, design.width, design.height);
    }
    const stage::Size fr = frameOk ? frame : usedDesign;
    // With HD disabled the incoming type stays as it is; it is not reset to normal.
    if (hdEnabled) {
        if (platform != stage::TargetPlatform::IPAD) {
            // Either side may reach 2048, so portrait and landscape give the same answer.
            m.resolutionType = kResolutionNormal;
        } else if (fr.width >= 2048 || fr.height >= 2048) {
            m.resolutionType = kResolutionHD;
        }
    }
    m.designSize = usedDesign;
    const float f = factor(m.resolutionType);
    const stage::Size d(m.designSize.width * f, m.designSize.height * f);
    const float sx = fr.width / d.width;
    const float sy = fr.height / d.height;
    // Dividing by the smaller ratio makes the screen match the design on one axis and reach beyond
    // it on the other. A 1080 x 1920 frame has ratios 1.6875 and 2, so the screen is 640 x 1137.8
    // and the offset (0, 88.9).
    m.designScale = std::min(sx, sy);
    m.bacScale = sx >= sy ? sx : sy;
    m.screenSize = stage::Size(fr.width / m.designScale, fr.height / m.designScale);
    // Taken before the HD halving below, so the view keeps doubled units: an HD frame of 1536 x
    // 2048 gives a resolution of 1440 x 1920 but a screen size of 720 x 960.
    m.designResolution = m.screenSize;
    m.designOffset = stage::Size(std::fabs(m.screenSize.width - d.width) * 0.5f,
                                 std::fabs(m.screenSize.height - d.height) * 0.5f);
    // HD keeps the offset in doubled units but expresses the screen again in design units,
    // which is why CFVec2 doubles the point and adds the offset unscaled.
    if (m.resolutionType == kResolutionHD) m.screenSize = m.screenSize * 0.5f;
    return m;
}

void applyDisplayMetrics(const DisplayMetrics& m) {
    RESOLUTION_TYPE = m.resolutionType;
    DESIGN_SIZE = m.designSize;
    SCREEN_SIZE = m.screenSize;
    DESIGN_OFFSET = m.designOffset;
    DESIGN_SCALE = m.designScale;
    BAC_SCALE = m.bacScale;
}

}  // namespace pavoFramework
