// The nail: polish stays inside the outline, stickers replace each other, the layers stack in
// order, wiping keeps the nail's own pictures, a new outline leaves old paint alone, copies onto
// another nail, and the nail rendered into a picture.
#include <gtest/gtest.h>

#include <functional>

#include "layer/DecoSprite.h"
#include "layer/NailNode.h"
#include "paint_pictures.h"

using namespace stage;
using namespace paint_test;
using test_support::colorNear;

namespace {

// The tests paint, decorate and copy nails, then compare whole canvases pixel by pixel with a rule
// that says what each pixel should hold. The fixture writes small flat-coloured pictures under the
// names the nail loads, puts their folder first in the search order and only then creates the
// nail. Polish arrives through simulated finger strokes, while a sticker is drawn as soon as it is
// chosen. Because the pictures have simple shapes, the expected result can be worked out from the
// coordinates alone, and each rule lists the layers from the top down.
constexpr int kW = 60, kH = 80;  // every nail picture, polish and sticker has this size

const Color4B kClear(0, 0, 0, 0);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kSkin(240, 200, 190, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kPurple(128, 0, 128, 255);

const char* const kShortNail = "gelnail/nail/0.png";
const char* const kLongNail = "gelnail/nail/1.png";
const char* const kRedPolish = "gelnail/nail_polish1/0.png";
const char* const kLeftSticker = "gelnail/sticker/0.png";   // green on the left half
const char* const kRightSticker = "gelnail/sticker/1.png";  // yellow on the right half
const char* const kDeco = "gelnail/deco/0.png";

// Outlines in picture coordinates (y from the top), with transparent margins.
bool inEllipse(int x, int y, int x0, int y0, int x1, int y1) {
    return x >= x0 && y >= y0 && insideEllipse(x - x0, y - y0, x1 - x0, y1 - y0);
}
// Boxes are given as left, top, right, bottom, so this one is 50 wide and 40 high. Picture rows 35
// to 74 become canvas rows 44 down to 5, because a canvas row is 79 minus the picture row.
bool inShortPicture(int x, int y) { return inEllipse(x, y, 5, 35, 55, 75); }
// Shares its sides and lower edge with the short outline but reaches 30 rows higher. It does not
// contain the short one: near the bottom the rounder short ellipse is wider. At picture row 70 it
// spans about 16 pixels each side of the middle, the long one only about 12.
bool inLongPicture(int x, int y) { return inEllipse(x, y, 5, 5, 55, 75); }
// The same outlines for canvas pixels, whose rows count from the bottom.
bool inShort(int x, int y) { return inShortPicture(x, kH - 1 - y); }
bool inLong(int x, int y) { return inLongPicture(x, kH - 1 - y); }
// The gloss spot, in canvas pixels.
bool inGloss(int x, int y) { return x >= 28 && x < 32 && y >= 20 && y < 24; }

class NailTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        const std::string root = scratchDir() + "res";
        writePicture(root, kShortNail, kW, kH,
                     [](int x, int y) { return inShortPicture(x, y) ? kSkin : kClear; });
        writePicture(root, kLongNail, kW, kH,
                     [](int x, int y) { return inLongPicture(x, y) ? kSkin : kClear; });
        // The spot is defined in canvas pixels, so the row is turned round while the picture is
        // written: canvas rows 20 to 23 are picture rows 56 to 59. This is the only gloss picture
        // here, and the long nail is expected to show the same spot.
        writePicture(root, "gelnail/nail/0_1.png", kW, kH,
                     [](int x, int y) { return inGloss(x, kH - 1 - y) ? kWhite : kClear; });
        // The brush pictures are opaque all over. A soft rim would leave half-covered pixels
        // inside the outline that match neither the polish colour nor an empty canvas.
        writePicture(root, "pen/solid_32.png", 32, 32, [](int, int) { return kWhite; });
        writePicture(root, "pen/solid_brush.png", 32, 32, [](int, int) { return kWhite; });
        writePicture(root, kRedPolish, kW, kH, [](int, int) { return kRed; });
        // The two stickers are coloured on opposite halves. Wherever the second one is transparent
        // the first was green, so any remains of the first would show up.
        writePicture(root, kLeftSticker, kW, kH, [](int x, int) { return x < 30 ? kGreen : kClear; });
        writePicture(root, kRightSticker, kW, kH, [](int x, int) { return x >= 30 ? kYellow : kClear; });
        writePicture(root, kDeco, 16, 16, [](int, int) { return kPurple; });
        // Has to come before the nail is made, since creating it already loads the shape picture
        // by name.
        FileUtils::getInstance()->addSearchPath(root, true);

        nail = makeNail(Vec2(320, 480));
        ASSERT_NE(nail, nullptr);
    }

    NailNode* makeNail(const Vec2& at) {
        NailNode* made = NailNode::create(kShortNail);
        if (made) {
            made->setPosition(at);
            scene()->addChild(made);
        }
        return made;
    }

    // Finger strokes over the whole nail and beyond it on every side.
    void polishAll(NailNode* target) {
        // The nail's position is its middle, so a nail at (320, 480) has its lower left corner at
        // (290, 440). This holds for an unscaled nail placed directly in the scene, as makeNail
        // does.
        const Vec2 corner = target->getPosition() - Vec2(kW / 2.0f, kH / 2.0f);
        // Seven strokes run at heights -8, 8, 24 and so on up to 88, each starting 20 units left
        // of the nail and ending 20 units right of it. Going over the edges on all sides is what
        // puts the outline to the test.
        for (float row = -8; row <= kH + 8; row += 16) {
            touchDown(corner.x - 20, corner.y + row);
            for (float x = -12; x <= kW + 20; x += 8) touchMove(corner.x + x, corner.y + row);
            touchUp(corner.x + kW + 20, corner.y + row);
        }
    }

    // Wires up a decoration: the handler and the target rectangle both get the nail before it is
    // added. The position is set last and counts from the nail's lower left corner, so a 16 x 16
    // picture at (30, 60) covers x 22 to 37 and y 52 to 67.
    DecoSprite* addDeco(NailNode* target, const Vec2& position) {
        DecoSprite* deco = DecoSprite::create(kDeco);
        if (!deco) return nullptr;
        deco->initHandler(target);
        deco->addTargetRect(target);
        target->addDecoSprite(deco);
        deco->setPosition(position);
        return deco;
    }

    // Checks every pixel of a canvas against what it should hold.
    static void expectPixels(RenderTexture* canvas, const std::function<Color4B(int, int)>& expected,
                             const char* what) {
        // A failed assertion leaves only this helper, not the test that called it, so later checks
        // in that test still run.
        CanvasPixels pixels(canvas);
        ASSERT_TRUE(pixels.ok());
        ASSERT_EQ(pixels.width(), kW);
        ASSERT_EQ(pixels.height(), kH);
        int wrong = 0;
        // Coordinates count from the lower left. The counter goes up only for a pixel that
        // differs, and only the first three are described one by one; a wholly wrong canvas would
        // otherwise give 4800 messages. The total is checked after the loop.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!colorNear(pixels.at(x, y), expected(x, y)) && ++wrong <= 3)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is "
                                  << test_support::describe(pixels.at(x, y)) << ", expected "
                                  << test_support::describe(expected(x, y));
        EXPECT_EQ(wrong, 0) << what;
    }

    NailNode* nail = nullptr;
};

TEST_F(NailTest, PolishAfterSetPolishTargetLandsOnlyInsideTheOutline) {
    EXPECT_EQ(nail->getContentSize(), Size(kW, kH));
    polishAll(nail);  // no polish chosen yet: nothing
    expectPixels(
        nail->getPolishNode()->getCanvas(), [](int, int) { return kClear; }, "before a polish");

    nail->setPolishTarget(kRedPolish);
    EXPECT_TRUE(nail->getPolishNode()->isEnabled());
    EXPECT_FALSE(nail->geStrikerNode()->isEnabled());
    polishAll(nail);
    expectPixels(
        nail->getPolishNode()->getCanvas(), [](int x, int y) { return inShort(x, y) ? kRed : kClear; },
        "polish");
    expectPixels(
        nail->geStrikerNode()->getCanvas(), [](int, int) { return kClear; }, "sticker canvas");
}

TEST_F(NailTest, SecondStickerReplacesTheFirstInsideTheNailAlsoWhereItIsTransparent) {
    nail->setPolishTarget(kRedPolish);
    nail->setStickeTarget(kLeftSticker);
    // Choosing a sticker draws it at once and needs no finger, so both canvases stop taking
    // touches. Polishing has to be switched on again afterwards.
    EXPECT_FALSE(nail->getPolishNode()->isEnabled());
    EXPECT_FALSE(nail->geStrikerNode()->isEnabled());
    expectPixels(
        nail->geStrikerNode()->getCanvas(),
        [](int x, int y) { return inShort(x, y) && x < 30 ? kGreen : kClear; }, "first sticker");

    nail->setStickeTarget(kRightSticker);
    expectPixels(
        nail->geStrikerNode()->getCanvas(),
        [](int x, int y) { return inShort(x, y) && x >= 30 ? kYellow : kClear; }, "second sticker");
}

TEST_F(NailTest, PolishLiesUnderTheStickerAndTheGlossOverBoth) {
    // The sticker is put on before the polish, so a result that merely followed the order of
    // painting would show red on the left half.
    nail->setStickeTarget(kLeftSticker);
    nail->setPolishTarget(kRedPolish);
    polishAll(nail);
    RenderTexture* shot = nail->copyShowTexture();
    ASSERT_NE(shot, nullptr);
    expectPixels(
        shot,
        [](int x, int y) {
            // The tests run from the top layer down. The gloss covers x 28 to 31 and the sticker
            // ends at x 30, so the spot lies over green and red alike and must hide both.
            if (!inShort(x, y)) return kClear;
            if (inGloss(x, y)) return kWhite;
            return x < 30 ? kGreen : kRed;
        },
        "finished nail");
}

TEST_F(NailTest, ResetWipesPaintStickerAndDecorationsButKeepsPictureGlossAndPolish) {
    nail->setPolishTarget(kRedPolish);
    polishAll(nail);
    nail->setStickeTarget(kLeftSticker);
    DecoSprite* deco = addDeco(nail, Vec2(30, 40));
    ASSERT_NE(deco, nullptr);
    // The sticker switched painting off a few lines up. It is switched on again here so that
    // finding it off after the reset really shows the reset's doing.
    nail->getPolishNode()->enable();

    nail->reset();
    EXPECT_FALSE(nail->getPolishNode()->isEnabled());
    EXPECT_FALSE(nail->geStrikerNode()->isEnabled());
    EXPECT_TRUE(nail->getDecoSprites().empty());
    EXPECT_EQ(deco->getParent(), nullptr);
    expectPixels(
        nail->getPolishNode()->getCanvas(), [](int, int) { return kClear; }, "polish after reset");
    expectPixels(
        nail->geStrikerNode()->getCanvas(), [](int, int) { return kClear; }, "sticker after reset");
    expectPixels(
        nail->copyShowTexture(),
        [](int x, int y) { return !inShort(x, y)  ? kClear
                                  : inGloss(x, y) ? kWhite
                                                  : kSkin; },
        "bare nail after reset");

    // The chosen polish is still the target: painting switched on again colours red.
    nail->getPolishNode()->enable();
    polishAll(nail);
    expectPixels(
        nail->getPolishNode()->getCanvas(), [](int x, int y) { return inShort(x, y) ? kRed : kClear; },
        "polish after reset");
}

TEST_F(NailTest, OldPaintKeepsTheOldOutlineAfterANewShapeUntilReset) {
    nail->setPolishTarget(kRedPolish);
    polishAll(nail);
    // Only the outline changes; the polish canvas must be left as it was. Both shapes come from
    // pictures of the same size, so the nail's size stays too.
    nail->setShapFile(kLongNail);
    EXPECT_EQ(nail->getShapeFile(), kLongNail);
    EXPECT_EQ(nail->getContentSize(), Size(kW, kH));
    expectPixels(
        nail->getPolishNode()->getCanvas(), [](int x, int y) { return inShort(x, y) ? kRed : kClear; },
        "old paint");
    expectPixels(
        nail->copyShowTexture(),
        [](int x, int y) {
            // The short outline is asked before the long one because old paint lies on top of the
            // new shape. Near the bottom it also sticks out beyond the long outline, and there red
            // is expected with no nail under it.
            return inGloss(x, y) ? kWhite : inShort(x, y) ? kRed : inLong(x, y) ? kSkin : kClear;
        },
        "long nail with old paint");

    // The new strokes are held to the long outline, so the old red outside it is neither removed
    // nor added to. That is why the expected area is both outlines together.
    polishAll(nail);
    expectPixels(
        nail->getPolishNode()->getCanvas(),
        [](int x, int y) { return inLong(x, y) || inShort(x, y) ? kRed : kClear; }, "new paint over the old");
    nail->reset();
    expectPixels(
        nail->getPolishNode()->getCanvas(), [](int, int) { return kClear; }, "after reset");
}

TEST_F(NailTest, ApplyToOtherCopiesDecorationsAtOnceAndPaintAfterTheDelay) {
    // The second nail stands 160 units to the right and begins at x 450. Strokes over the first
    // end at x 370, so its polish can only arrive through the copy.
    NailNode* other = makeNail(Vec2(480, 480));
    ASSERT_NE(other, nullptr);
    nail->setPolishTarget(kRedPolish);
    polishAll(nail);
    nail->setStickeTarget(kLeftSticker);
    DecoSprite* deco = addDeco(nail, Vec2(20, 30));
    ASSERT_NE(deco, nullptr);
    deco->setScale(1.5f);
    deco->setRotation(30);
    DecoSprite* stale = addDeco(other, Vec2(40, 40));
    // Choosing a polish switches painting on for the other nail, which gives the check that it is
    // off after the copy something to prove.
    other->setPolishTarget(kRedPolish);

    nail->applyToOther(other);
    EXPECT_EQ(stale->getParent(), nullptr) << "the other nail's own decorations go";
    // Asserted rather than expected, because the next line takes the first entry and would read
    // past an empty list.
    ASSERT_EQ(other->getDecoSprites().size(), 1u);
    DecoSprite* copy = other->getDecoSprites()[0].get();
    EXPECT_NE(copy, deco);
    EXPECT_EQ(copy->getParent(), other);
    EXPECT_EQ(copy->getLocalZOrder(), 20);
    EXPECT_EQ(copy->getScale(), 1.5f);
    EXPECT_EQ(copy->getRotation(), 30.0f);
    EXPECT_EQ(copy->getPosition(), Vec2(20, 30));
    // The copy needs a handler of its own that belongs to the other nail. With the source's
    // handler it would still be tied to the nail it was copied from.
    EXPECT_EQ(copy->getHandler()->getNail(), other);
    EXPECT_EQ(nail->getDecoSprites().size(), 1u) << "the source keeps its own";
    EXPECT_FALSE(other->getPolishNode()->isEnabled());
    EXPECT_FALSE(other->geStrikerNode()->isEnabled());

    step();  // one frame is less than 0.025 s: the canvases are still wiped
    expectPixels(
        other->getPolishNode()->getCanvas(), [](int, int) { return kClear; }, "before the delay");

    // Together with the frame already stepped this passes the 0.025 s delay, after which paint and
    // sticker must both have arrived.
    advance(0.025f);
    expectPixels(
        other->getPolishNode()->getCanvas(), [](int x, int y) { return inShort(x, y) ? kRed : kClear; },
        "copied polish");
    expectPixels(
        other->geStrikerNode()->getCanvas(),
        [](int x, int y) { return inShort(x, y) && x < 30 ? kGreen : kClear; }, "copied sticker");
}

TEST_F(NailTest, CopyShowTextureOfAHiddenNailShowsEverythingAndHidesItAgain) {
    nail->setPolishTarget(kRedPolish);
    polishAll(nail);
    ASSERT_NE(addDeco(nail, Vec2(30, 60)), nullptr);  // covers [22, 38) x [52, 68)
    // Moved away from its usual place and hidden, so that a picture-taking that shifts or shows
    // the nail and doesn't put it back is noticed.
    nail->setPosition(100, 700);
    nail->setVisible(false);

    RenderTexture* shot = nail->copyShowTexture();
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(nail->isVisible());
    EXPECT_EQ(nail->getPosition(), Vec2(100, 700));
    EXPECT_TRUE(shot->getTexture()->isAntiAliased());
    expectPixels(
        shot,
        [](int x, int y) {
            // Asked before the outline, because a decoration is not cut to the nail: its rows
            // begin at 52, while the short outline ends at row 44.
            if (x >= 22 && x < 38 && y >= 52 && y < 68) return kPurple;
            if (!inShort(x, y)) return kClear;
            return inGloss(x, y) ? kWhite : kRed;
        },
        "hidden nail's picture");
}

TEST_F(NailTest, ShowTextureLaysTheNailOnTheCloseUpBackground) {
    const Color4B kBlue(0, 0, 255, 255);
    // A JPEG keeps a flat colour within a few steps.
    writePicture(scratchDir() + "res", "bg/bg_gelnail.jpg", kW, kH, [&](int, int) { return kBlue; });
    nail->setPolishTarget(kRedPolish);
    polishAll(nail);
    nail->setVisible(false);
    Texture2D* shown = nail->getShowTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getContentSize(), Size(kW, kH));
    EXPECT_FALSE(nail->isVisible());

    // Drawn back into a canvas of its size (canvas textures are stored bottom row first).
    RenderTexture* view = RenderTexture::create(kW, kH);
    Sprite* sprite = Sprite::createWithTexture(shown);
    // The texture's first row is the bottom one, so without the flip the view would be upside down
    // and the pixels read below would come from the wrong end of the nail.
    sprite->setFlippedY(true);
    // Centred on a canvas of the same size, the picture covers it exactly, and a pixel in the view
    // has the same coordinates as on the nail.
    sprite->setPosition(kW / 2.0f, kH / 2.0f);
    view->begin();
    sprite->visit(director()->getRenderer());
    view->end();
    CanvasPixels pixels(view);
    // Column 2 lies in the transparent margin, which is 5 wide, so the background must show. The
    // allowance of 6 is for the JPEG.
    EXPECT_TRUE(colorNear(pixels.at(2, 2), kBlue, 6)) << "background beside the nail";
    // Row 10 of the canvas is picture row 69, where the outline begins at about x 12, so x 15 is
    // on the nail and well left of the gloss.
    EXPECT_TRUE(colorNear(pixels.at(15, 10), kRed)) << "polish on the nail";
}

TEST_F(NailTest, RemovingADecorationTwiceIsHarmless) {
    NailNode* other = makeNail(Vec2(480, 480));
    DecoSprite* mine = addDeco(nail, Vec2(30, 40));
    DecoSprite* theirs = addDeco(other, Vec2(30, 40));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);

    nail->removeDecoSprite(mine);
    nail->removeDecoSprite(mine);  // still alive until the frame ends, and gone from the list
    EXPECT_EQ(mine->getParent(), nullptr);
    EXPECT_TRUE(nail->getDecoSprites().empty());

    // Not on this nail: only detached from its parent.
    nail->removeDecoSprite(theirs);
    EXPECT_EQ(theirs->getParent(), nullptr);
    // The wrong nail was asked, so the decoration loses its parent but stays in its own nail's
    // list. The list and the node tree can thus disagree until that nail is asked to remove it.
    EXPECT_EQ(other->getDecoSprites().size(), 1u);
    // Lets the frame end, when the removed decoration is released. A pointer kept by mistake would
    // cause trouble here, still inside the test.
    step();
}

}  // namespace
