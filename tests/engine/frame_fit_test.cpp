// The game's frame inside windows of any shape: which portrait frame a launch lays out in, where
// that frame sits in the window, and that a window which changes size (a synthetic SDL event,
// as a window manager sends) still shows the whole frame and sends every tap to what is drawn
// under it, never to anything on the bars.
#include <SDL.h>
#include <gtest/gtest.h>

#include "render_support.h"
#include "stage.h"
#include "support/headless.h"

using namespace stage;

namespace {

const FrameShape kPortrait{{3, 4}, {9, 21}, {9, 16}};

struct FrameCase {
    Size window;
    Size frame;
};

class FrameForWindow : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameForWindow, IsPortraitBetweenThreeByFourAndNineByTwentyOne) {
    const FrameCase& c = GetParam();
    EXPECT_EQ(frameForWindow(c.window, kPortrait), c.frame);
    // Without a shape the window is the frame.
    EXPECT_EQ(frameForWindow(c.window, FrameShape()), c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FrameForWindow,
    ::testing::Values(FrameCase{{720, 1280}, {720, 1280}},    // 9:16 phone, as it is
                      FrameCase{{1080, 2520}, {1080, 2520}},  // 9:21, the tallest kept
                      FrameCase{{768, 1024}, {768, 1024}},    // 3:4, the widest kept
                      FrameCase{{1280, 720}, {405, 720}},     // landscape: a 9:16 frame as tall
                      FrameCase{{1920, 1080}, {608, 1080}},
                      FrameCase{{1000, 1000}, {750, 1000}},  // square: cut to 3:4
                      FrameCase{{600, 2000}, {600, 1400}},   // taller than 9:21: cut to it
                      FrameCase{{1, 1}, {1, 1}}));

struct PlaceCase {
    Size frame, window;
    Rect rect;
    bool fills;
};

class PlaceFrame : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceFrame, FitsWholeAndCentred) {
    const PlaceCase& c = GetParam();
    const FramePlacement p = placeFrame(c.frame, c.window);
    EXPECT_EQ(p.rect.origin, c.rect.origin);
    EXPECT_EQ(p.rect.size, c.rect.size);
    EXPECT_EQ(p.fillsWindow, c.fills);
}

INSTANTIATE_TEST_SUITE_P(Windows, PlaceFrame,
                         ::testing::Values(PlaceCase{{720, 1280}, {720, 1280}, {0, 0, 720, 1280}, true},
                                           // Landscape: bars left and right.
                                           PlaceCase{{405, 720}, {1280, 720}, {437, 0, 405, 720}, false},
                                           // Full screen on a 16:9 monitor: scaled up 1.5 times.
                                           PlaceCase{{405, 720}, {1920, 1080}, {656, 0, 608, 1080}, false},
                                           // A window made narrower and taller: bars above and below.
                                           PlaceCase{{720, 1280}, {360, 1280}, {0, 320, 360, 640}, false}));

// A view whose window is told, as SDL tells it, that it changed size.
class ResizedWindowTest : public test_support::HeadlessTest {
public:
    Size frameSize() const override { return Size(640, 960); }

    void resizeWindowTo(int width, int height) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = width;
        e.window.data2 = height;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        step(1);  // the frame's event polling sees it
    }

    // A touchable panel at a design rectangle, counting the taps that end on it.
    ui::Layout* button(const Rect& r, int& taps) {
        ui::Layout* panel = ui::Layout::create();
        panel->setAnchorPoint(Vec2::ZERO);
        panel->setPosition(r.origin);
        panel->setContentSize(r.size);
        panel->setTouchEnabled(true);
        panel->addTouchEventListener([&taps](Ref*, ui::TouchEventType type) {
            if (type == ui::TouchEventType::ENDED) ++taps;
        });
        scene()->addChild(panel);
        return panel;
    }

    void tapPixel(const Vec2& pixel) {
        view()->handleTouchesBegin({0}, {pixel});
        view()->handleTouchesEnd({0}, {pixel});
    }
};

TEST_F(ResizedWindowTest, AfterASizeChangeATapOnAVisibleButtonHitsIt) {
    int centreTaps = 0, edgeTaps = 0;
    button(Rect(270, 430, 100, 100), centreTaps);
    // A button hugging the left edge of the frame, and one lying just outside it, where a bar
    // will be: nothing the player cannot see may take a tap.
    int hiddenTaps = 0;
    button(Rect(0, 430, 60, 100), edgeTaps);
    button(Rect(-200, 430, 150, 100), hiddenTaps);
    step(1);

    resizeWindowTo(1280, 960);  // a landscape window: the frame stays 640 x 960, centred
    EXPECT_EQ(view()->getFrameSize(), Size(640, 960)) << "the game's frame never changes";
    EXPECT_EQ(view()->getWindowSize(), Size(1280, 960));
    const Rect& r = view()->getFramePlacement().rect;
    EXPECT_EQ(r.origin, Vec2(320, 0));
    EXPECT_EQ(r.size, Size(640, 960));

    tapPixel(view()->worldToWindow(Vec2(320, 480)));
    EXPECT_EQ(centreTaps, 1);
    EXPECT_NEAR(view()->worldToWindow(Vec2(320, 480)).x, 640, 0.01f) << "the frame's centre is the window's";
    tapPixel(Vec2(330, 480));  // just inside the frame's left edge
    EXPECT_EQ(edgeTaps, 1);
    tapPixel(Vec2(200, 480));  // on the left bar, where the hidden button would map
    tapPixel(Vec2(20, 480));
    EXPECT_EQ(hiddenTaps, 0);
    EXPECT_EQ(centreTaps + edgeTaps, 2);

    // A drag that starts on the frame and leaves it ends at the frame's edge, on the edge button.
    view()->handleTouchesBegin({0}, {Vec2(335, 480)});
    view()->handleTouchesMove({0}, {Vec2(100, 480)});
    view()->handleTouchesEnd({0}, {Vec2(100, 480)});
    EXPECT_EQ(edgeTaps, 2);
    EXPECT_EQ(hiddenTaps, 0);

    // Made narrower than the frame: scaled down to half, bars above and below.
    resizeWindowTo(320, 960);
    EXPECT_EQ(view()->getFramePlacement().rect.size, Size(320, 480));
    tapPixel(Vec2(160, 480));
    EXPECT_EQ(centreTaps, 2);
    tapPixel(Vec2(160, 100));  // the top bar
    EXPECT_EQ(centreTaps, 2);
}

TEST_F(ResizedWindowTest, TheBarsHaveTheirColourAndTheFrameIsDrawnWholeInside) {
    view()->setBarColor(Color4F(1, 0.89f, 0.81f, 1));
    director()->setClearColor(Color4F(0, 0, 1, 1));
    // Marks at the design frame's corners show that none of it is cut off.
    for (const Vec2& at : {Vec2(0, 0), Vec2(630, 950)}) {
        LayerColor* mark = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
        mark->setPosition(at);
        scene()->addChild(mark);
    }
    // The offscreen surface keeps its size, so the window is made narrower (what is drawn stays
    // on the surface): the frame is halved and centred between a bar above and one below.
    resizeWindowTo(320, 960);
    step(1);
    auto expectFrameBetweenBars = [&] {
        render_test::ImageRef frame(view()->captureFrame());
        ASSERT_NE(frame.get(), nullptr);
        EXPECT_EQ(frame->getWidth(), 320) << "a frame is read back at the window's size";
        EXPECT_EQ(frame->getHeight(), 960);
        auto at = [&](int x, int y) {
            const uint32_t p = frame->pixelAt(x, y);
            return Color4B(uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
        };
        test_support::expectColorNear(at(160, 100), Color4B(255, 227, 207, 255));  // top bar
        test_support::expectColorNear(at(160, 900), Color4B(255, 227, 207, 255));  // bottom bar
        test_support::expectColorNear(at(160, 480), Color4B(0, 0, 255, 255));      // the game's clear
        test_support::expectColorNear(at(1, 720 - 2), Color4B(255, 0, 0, 255));    // bottom-left mark
        test_support::expectColorNear(at(318, 241), Color4B(255, 0, 0, 255));      // top-right mark
    };
    expectFrameBetweenBars();
    // Frames in which nothing changes are not drawn again; the picture must stay whole.
    const unsigned int skipped = director()->getSkippedFrames();
    step(3);
    EXPECT_GT(director()->getSkippedFrames(), skipped);
    expectFrameBetweenBars();
}

}  // namespace
