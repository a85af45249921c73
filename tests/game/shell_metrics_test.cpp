// Display metrics: the frame table, the CFVec2 flags, and the HD mode on a large iPad.
#include <gtest/gtest.h>

#include "framework/DisplayMetrics.h"
#include "framework/GameApplication.h"
#include "support/headless.h"

using namespace pavoFramework;

namespace {

// A framework application that allows HD, as a tablet game of the same framework would.
class HDApplication : public GameApplication {
public:
    bool isEnableHDDisplay() override { return true; }
};

struct Snapshot {
    DisplayMetrics m;
    Snapshot() {
        m.resolutionType = RESOLUTION_TYPE;
        m.designSize = DESIGN_SIZE;
        m.screenSize = SCREEN_SIZE;
        m.designOffset = DESIGN_OFFSET;
        m.designScale = DESIGN_SCALE;
        m.bacScale = BAC_SCALE;
    }
    ~Snapshot() { applyDisplayMetrics(m); }
};

class DisplayMetricsTest : public test_support::HeadlessTest {
    Snapshot m_saved;  // other tests see the metrics they had
};

struct FrameCase {
    float fw, fh;
    float scale, bac;
    float screenW, screenH;
    float offsetX, offsetY;
};

constexpr float kTol = 0.01f;

const FrameCase kFrames[] = {
    {720, 1280, 1.125f, 1.3333f, 640, 1137.78f, 0, 88.89f},
    {1080, 1920, 1.6875f, 2.0f, 640, 1137.78f, 0, 88.89f},
    {1536, 2048, 2.1333f, 2.4f, 720, 960, 40, 0},
    {640, 960, 1, 1, 640, 960, 0, 0},
    {1200, 1920, 1.875f, 2.0f, 640, 1024, 0, 32},
    {2048, 2732, 2.8458f, 3.2f, 719.65f, 960, 39.82f, 0},
};

}  // namespace

TEST_F(DisplayMetricsTest, FrameTableInNormalMode) {
    GameApplication app;
    stage::Application::setTargetPlatformOverride(stage::TargetPlatform::IPAD);  // HD is off anyway
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh);
        const stage::Size resolution = app._initialPavoResolution(stage::Size(c.fw, c.fh));
        EXPECT_EQ(RESOLUTION_TYPE, 0);
        EXPECT_EQ(DESIGN_SIZE, stage::Size(640, 960));
        EXPECT_NEAR(DESIGN_SCALE, c.scale, 1e-3);
        EXPECT_NEAR(BAC_SCALE, c.bac, 1e-3);
        EXPECT_NEAR(SCREEN_SIZE.width, c.screenW, kTol);
        EXPECT_NEAR(SCREEN_SIZE.height, c.screenH, kTol);
        EXPECT_NEAR(DESIGN_OFFSET.width, c.offsetX, kTol);
        EXPECT_NEAR(DESIGN_OFFSET.height, c.offsetY, kTol);
        // Nothing is cropped: the design resolution has the frame's aspect ratio.
        EXPECT_EQ(resolution, SCREEN_SIZE);
        EXPECT_NEAR(resolution.width / resolution.height, c.fw / c.fh, 1e-4);

        // The design centre is the screen centre; far-edge adds the offset twice, never three
        // times, and wins over centred; no flag leaves the point as it is.
        const stage::Vec2 centre = CFVec2(320, 480, false, true);
        EXPECT_NEAR(centre.x, SCREEN_SIZE.width / 2, kTol);
        EXPECT_NEAR(centre.y, SCREEN_SIZE.height / 2, kTol);
        const stage::Vec2 both = CFVec2(stage::Vec2(10, 20), true, true);
        EXPECT_NEAR(both.x, 10 + 2 * c.offsetX, kTol);
        EXPECT_NEAR(both.y, 20 + 2 * c.offsetY, kTol);
        EXPECT_EQ(CFVec2(10, 20, true, false), both);
        EXPECT_EQ(CFVec2(10, 20, false, false), stage::Vec2(10, 20));
        EXPECT_EQ(CFSize(100, 50), stage::Size(100, 50));
        EXPECT_EQ(CFValue(7), 7.0f);
    }
}

TEST_F(DisplayMetricsTest, LaunchStepSetsTheViewsDesignResolution) {
    GameApplication app;
    app._initialPavoResolution();
    // The fixture's 640 x 960 frame: scale 1, no offset, the design frame is the screen.
    EXPECT_EQ(view()->getDesignResolutionSize(), SCREEN_SIZE);
    EXPECT_EQ(SCREEN_SIZE, stage::Size(640, 960));
    EXPECT_EQ(DESIGN_OFFSET, stage::Size(0, 0));
    EXPECT_FLOAT_EQ(DESIGN_SCALE, 1.0f);
}

TEST_F(DisplayMetricsTest, HDModeOnALargeIPad) {
    HDApplication app;
    stage::Application::setTargetPlatformOverride(stage::TargetPlatform::IPAD);
    const stage::Size resolution = app._initialPavoResolution(stage::Size(1536, 2048));
    EXPECT_EQ(RESOLUTION_TYPE, 1);
    EXPECT_NEAR(DESIGN_SCALE, 1.0667f, 1e-3);
    EXPECT_NEAR(resolution.width, 1440, kTol);
    EXPECT_NEAR(resolution.height, 1920, kTol);
    EXPECT_NEAR(DESIGN_OFFSET.width, 80, kTol);
    EXPECT_NEAR(DESIGN_OFFSET.height, 0, kTol);
    EXPECT_NEAR(SCREEN_SIZE.width, 720, kTol);
    EXPECT_NEAR(SCREEN_SIZE.height, 960, kTol);
    const stage::Vec2 centre = CFVec2(320, 480, false, true);
    EXPECT_NEAR(centre.x, 720, kTol);
    EXPECT_NEAR(centre.y, 960, kTol);
    EXPECT_EQ(CFSize(100, 50), stage::Size(200, 100));
    EXPECT_EQ(CFValue(7), 14.0f);
}

TEST_F(DisplayMetricsTest, HDDecisionByPlatformAndFrame) {
    HDApplication app;
    struct Case {
        stage::TargetPlatform platform;
        float fw, fh;
        int before, after;
    };
    const Case cases[] = {
        {stage::TargetPlatform::IPAD, 2048, 2732, 0, 1},
        {stage::TargetPlatform::IPAD, 768, 1024, 0, 0},  // a smaller tablet keeps the value
        {stage::TargetPlatform::IPAD, 768, 1024, 1, 1},
        {stage::TargetPlatform::ANDROID, 2048, 2732, 1, 0},  // not an iPad: always normal
        {stage::TargetPlatform::LINUX, 1536, 2048, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.platform) << " " << c.fw << "x" << c.fh);
        stage::Application::setTargetPlatformOverride(c.platform);
        RESOLUTION_TYPE = c.before;
        app._initialPavoResolution(stage::Size(c.fw, c.fh));
        EXPECT_EQ(RESOLUTION_TYPE, c.after);
    }
}

TEST_F(DisplayMetricsTest, AViewWithoutASizeGivesFiniteMetrics) {
    GameApplication app;
    app._initialPavoResolution(stage::Size(0, 0));
    EXPECT_TRUE(logged("unusable"));
    EXPECT_FLOAT_EQ(DESIGN_SCALE, 1.0f);
    EXPECT_EQ(SCREEN_SIZE, stage::Size(640, 960));
    EXPECT_EQ(CFVec2(320, 480, false, true), stage::Vec2(320, 480));
}
