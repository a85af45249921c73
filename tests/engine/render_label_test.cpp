// TrueType labels: size follows the text or the given dimensions, alignment places the text
// inside them, colour tints it, and a missing font is one log line and an empty label.
#include <cmath>
#include <limits>

#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

constexpr const char* kFont = "fonts/Marker Felt.ttf";

// Bounding box of the pixels brighter than the background within a world rectangle.
struct Lit {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    RGBA brightest{0, 0, 0, 0};
};

Lit litPixels(const Image* image, const Rect& area) {
    Lit lit;
    for (int y = int(area.getMinY()); y < int(area.getMaxY()); ++y)
        for (int x = int(area.getMinX()); x < int(area.getMaxX()); ++x) {
            const RGBA p = unpack(worldPixel(image, float(x), float(y)));
            if (p.r + p.g + p.b < 60) continue;
            ++lit.count;
            lit.minX = std::min(lit.minX, x);
            lit.maxX = std::max(lit.maxX, x);
            lit.minY = std::min(lit.minY, y);
            lit.maxY = std::max(lit.maxY, y);
            if (p.r + p.g + p.b > lit.brightest.r + lit.brightest.g + lit.brightest.b) lit.brightest = p;
        }
    return lit;
}

class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (FileUtils::getInstance()->fullPathForFilename(kFont).empty())
            GTEST_SKIP() << "the generated assets have no " << kFont;
    }
};

TEST_F(LabelTest, TextTakesItsOwnSizeAndColour) {
    Label* label = Label::createWithTTF("Hello", kFont, 40);
    ASSERT_NE(label, nullptr);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 40);
    EXPECT_GT(size.height, 30);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setPosition(320, 480);
    scene()->addChild(label);
    ImageRef image(frame());
    const Lit lit = litPixels(image.get(), Rect(0, 380, 640, 200));
    ASSERT_GT(lit.count, 50);
    // Centred on its position (the label's anchor is its middle), red and nothing else.
    EXPECT_GE(lit.minX, int(320 - size.width / 2) - 1);
    EXPECT_LE(lit.maxX, int(320 + size.width / 2) + 1);
    EXPECT_GT(lit.brightest.r, 200);
    EXPECT_LT(lit.brightest.g + lit.brightest.b, 20);

    const float before = label->getContentSize().width;
    label->setString("Hello, hello");
    EXPECT_GT(label->getContentSize().width, before);
}

TEST_F(LabelTest, DimensionsAndAlignmentPlaceTheText) {
    Label* label =
        Label::createWithTTF("Hi", kFont, 30, Size(300, 120), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(300, 120));
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(100, 100);  // covers 100..400 x 100..220
    scene()->addChild(label);
    ImageRef right(frame());
    Lit lit = litPixels(right.get(), Rect(90, 90, 320, 140));
    ASSERT_GT(lit.count, 20);
    EXPECT_GT(lit.minX, 300);  // right half
    EXPECT_LT(lit.maxY, 160);  // bottom half

    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    ImageRef left(frame());
    lit = litPixels(left.get(), Rect(90, 90, 320, 140));
    ASSERT_GT(lit.count, 20);
    EXPECT_LT(lit.maxX, 200);
    EXPECT_GT(lit.minY, 160);
}

// A text area from a bad layout or caller, however large or not finite, gives a label no larger
// than a texture may be, and one line; the text still shows.
TEST_F(LabelTest, AHugeOrNotFiniteTextAreaIsClampedBeforeAnythingIsAllocated) {
    const float inf = std::numeric_limits<float>::infinity();
    const Size areas[] = {Size(30000, 30000), Size(inf, 210), Size(210, std::nanf(""))};
    const float limit = float(std::min(Texture2D::maxSize(), 4096));
    for (const Size& area : areas) {
        clearLog();
        Label* label = Label::createWithTTF("Hi", kFont, 30, area, TextHAlignment::LEFT, TextVAlignment::TOP);
        ASSERT_NE(label, nullptr);
        const Size size = label->getContentSize();
        EXPECT_LE(size.width, limit) << area.width << " x " << area.height;
        EXPECT_LE(size.height, limit) << area.width << " x " << area.height;
        EXPECT_GT(size.width * size.height, 0) << "the text is still drawn";
        EXPECT_EQ(logLines().size(), std::isnan(area.height) ? 0u : 1u) << area.width << " x " << area.height;
    }
}

TEST_F(RenderTest, MissingFontIsOneLogLineAndAnEmptyLabel) {
    // A missing font is reported once per process, so each run of the test asks for another.
    static int run = 0;
    const std::string font = "fonts/no such font " + std::to_string(++run) + ".ttf";
    clearLog();
    Label* first = Label::createWithTTF("Hello", font, 24);
    Label* second = Label::createWithTTF("Again", font, 24);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(countLogged(font), 1);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(first->getContentSize(), Size::ZERO);
    first->setPosition(320, 480);
    scene()->addChild(first);
    renderer()->resetCounters();
    frame()->release();
    EXPECT_EQ(renderer()->getQuadCount(), 0u);
}

}  // namespace
