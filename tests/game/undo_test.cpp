// Undo and redo on the make screen, through its two buttons, checked by what the nails hold:
// canvas pixels and decorations. Every kind of close-up step is tried three ways: undone,
// undone and redone, undone and followed by a new action (which drops the redo).
#include <functional>
#include <vector>

#include "keep_support.h"
#include "layer/DecoEditor.h"
#include "layer/DecoSprite.h"
#include "layer/ItemCatalogue.h"
#include "layer/NailSnapshot.h"
#include "layer/UndoRedoButtons.h"
#include "stage/renderer/render_target.h"

using keep_test::NailPrint;
using keep_test::print;
using stage::Vec2;

namespace {

class UndoTest : public keep_test::MakeScreenTest {
public:
    // A nail that already holds something of every kind, so that a step must give back exactly
    // what was there, not just an empty nail.
    void prepareNail() {
        openFinger(2);
        choosePolish(3);
        stroke(120);
        ws()->onItemClick("deco", 4);
        step(1);
        decoDrag(Vec2(40, 40));  // the gem off the centre, out of the way of the next one
        choosePolish(7);
    }
    // The first decoration on the nail, in world coordinates.
    Vec2 decoCentre(size_t index = 0) {
        DecoSprite* deco = nail(2)->getDecoSprites().at(index).get();
        return nail(2)->convertToWorldSpace(deco->getPosition());
    }
    void decoDrag(const Vec2& by, size_t index = 0) {
        const Vec2 from = decoCentre(index);
        drag(from, from + by);
    }
};

struct StepCase {
    const char* name;
    std::function<void(UndoTest&)> act;
};

const StepCase kSteps[] = {
    {"stroke", [](UndoTest& t) { t.stroke(170); }},
    {"flash stroke",
     [](UndoTest& t) {
         t.pressWidget(t.ws(), "nail_polish2");
         t.ws()->PanRotateChangeCallback(nullptr, 5);
         t.stroke(220, 40, 260);
     }},
    {"sticker", [](UndoTest& t) { t.ws()->onItemClick("sticker", 6); }},
    {"decoration added", [](UndoTest& t) { t.ws()->onItemClick("deco", 9); }},
    {"decoration moved", [](UndoTest& t) { t.decoDrag(Vec2(-30, 25)); }},
    {"decoration turned and scaled",
     [](UndoTest& t) {
         DecoSprite* deco = t.nail(2)->getDecoSprites().at(0).get();
         DecoEditor::getInstance()->setTarget(deco);
         stage::Node* handle = DecoEditor::getInstance()->getHandle();
         const Vec2 from = handle->getParent()->convertToWorldSpace(handle->getPosition());
         t.drag(from, from + Vec2(-30, 20));
     }},
    {"decoration dropped off the nail", [](UndoTest& t) { t.decoDrag(Vec2(0, -420)); }},
    {"nail wiped", [](UndoTest& t) { t.ws()->resetFinger(); }},
};

TEST_F(UndoTest, EveryCloseUpStepUndoesRedoesAndYieldsToANewAction) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh screen, so the cases cannot lean on one another.
        game->removeFromParent();
        game = makeScreen();
        ASSERT_NE(game, nullptr);
        prepareNail();
        const NailPrint before = print(nail(2));
        const size_t steps = history()->nailStack(2).doneCount();

        c.act(*this);
        step(2);
        const NailPrint after = print(nail(2));
        ASSERT_NE(after, before) << "the action changed nothing";
        EXPECT_EQ(history()->nailStack(2).doneCount(), steps + 1) << "one action, one step";

        pressUndo();
        EXPECT_TRUE(print(nail(2)) == before) << "undo";
        pressRedo();
        EXPECT_TRUE(print(nail(2)) == after) << "redo";

        pressUndo();
        choosePolish(11);
        stroke(200);
        const NailPrint fresh = print(nail(2));
        EXPECT_FALSE(history()->canRedo(2)) << "a new action drops the redo";
        EXPECT_FALSE(game->getUndoButtons()->getRedoButton()->isEnabled());
        pressRedo();
        EXPECT_TRUE(print(nail(2)) == fresh) << "redo after a new action does nothing";
        pressUndo();
        EXPECT_TRUE(print(nail(2)) == before) << "undoing the new action gives back the undone state";
    }
}

TEST_F(UndoTest, ButtonsAreGreyWithNothingToUndoOrRedoAndNailsKeepTheirOwnLines) {
    openFinger(1);
    UndoRedoButtons* buttons = game->getUndoButtons();
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->getUndoButton()->isEnabled());
    EXPECT_FALSE(buttons->getRedoButton()->isEnabled());
    // A greyed button takes no tap: nothing happens and nothing breaks.
    pressUndo();

    choosePolish(2);
    stroke(150);
    EXPECT_TRUE(buttons->getUndoButton()->isEnabled());
    EXPECT_FALSE(buttons->getRedoButton()->isEnabled());
    const NailPrint painted = print(nail(1));

    // Another nail has its own line: nothing to undo there, and undo there leaves nail 1 alone.
    pressWidget(ws(), "public_btn_hand");
    advance(0.5f);
    openFinger(4);
    EXPECT_FALSE(buttons->getUndoButton()->isEnabled());
    pressUndo();
    EXPECT_TRUE(print(nail(1)) == painted);

    pressWidget(ws(), "public_btn_hand");
    advance(0.5f);
    openFinger(1);
    EXPECT_TRUE(buttons->getUndoButton()->isEnabled());
    pressUndo();
    EXPECT_FALSE(buttons->getUndoButton()->isEnabled());
    EXPECT_TRUE(buttons->getRedoButton()->isEnabled());
}

TEST_F(UndoTest, ATapOnTheUndoButtonWhilePaintingIsNotAStroke) {
    openFinger(3);
    choosePolish(1);
    stroke(150);
    const size_t steps = history()->nailStack(3).doneCount();
    // The polish canvas listens to every touch; the button's own touch must not become a step
    // nor block the undo it asks for.
    pressUndo();
    EXPECT_EQ(history()->nailStack(3).doneCount(), steps - 1);
    EXPECT_EQ(history()->nailStack(3).undoneCount(), 1u);
}

TEST_F(UndoTest, UndoingApplyToAllGivesBackAllFourNailsWithTheirOwnHistory) {
    // Four different nails first: paint on 1 and 3, a gem on 4, a sticker on 5.
    const int others[] = {1, 3, 4, 5};
    openFinger(1);
    choosePolish(4);
    stroke(100);
    pressWidget(ws(), "public_btn_hand");
    advance(0.5f);
    openFinger(3);
    choosePolish(9);
    stroke(250);
    pressWidget(ws(), "public_btn_hand");
    advance(0.5f);
    openFinger(4);
    ws()->onItemClick("deco", 2);
    pressWidget(ws(), "public_btn_hand");
    advance(0.5f);
    openFinger(5);
    ws()->onItemClick("sticker", 1);
    pressWidget(ws(), "public_btn_hand");
    advance(0.5f);
    std::map<int, NailPrint> before;
    for (int f : others) before[f] = print(nail(f));

    openFinger(2);
    choosePolish(12);
    stroke(180);
    ws()->onItemClick("deco", 7);
    step(1);
    pressWidget(ws(), "public_btn_apply");
    advance(0.5f);
    // The other nails have work of their own: the child is asked first.
    stage::Node* question = game->getChildByName("apply");
    ASSERT_NE(question, nullptr);
    pressWidget(question, "popup_btn_yes");
    advance(0.6f);
    const NailPrint source = print(nail(2));
    for (int f : others) ASSERT_TRUE(print(nail(f)) == source) << "finger " << f << " got the copy";

    pressUndo();  // the hand view: whole-hand steps
    for (int f : others) EXPECT_TRUE(print(nail(f)) == before[f]) << "finger " << f << " given back";
    EXPECT_TRUE(print(nail(2)) == source) << "the source nail keeps its design";
    EXPECT_TRUE(history()->canUndo(3)) << "nail 3's own steps come back with it";

    pressRedo();
    for (int f : others) EXPECT_TRUE(print(nail(f)) == source) << "finger " << f << " copied again";
    EXPECT_FALSE(history()->canUndo(3)) << "a copied nail starts a fresh line";
}

TEST_F(UndoTest, UndoRightAfterApplyToAllWaitsForNoCopy) {
    openFinger(2);
    choosePolish(6);
    stroke(150);
    const NailPrint blank = print(nail(5));
    pressWidget(ws(), "public_btn_apply");
    // The copies are staggered over 0.2 s; an undo now (a tap would be swallowed this soon
    // after the view change, the soak's restarts and scripts are not) must not be overtaken.
    game->undo();
    advance(0.5f);
    EXPECT_TRUE(print(nail(5)) == blank);
}

TEST_F(UndoTest, WholeHandStepsShapeLengthRingAndBracelet) {
    struct HandState {
        int shape, length, ring, bracelet;
        bool operator==(const HandState& o) const {
            return shape == o.shape && length == o.length && ring == o.ring && bracelet == o.bracelet;
        }
    };
    auto now = [&] {
        return HandState{ws()->getShapeIndex(), ws()->getLengthIndex(), game->getJewellery("ring"),
                         game->getJewellery("bracelet")};
    };
    std::vector<HandState> states{now()};
    ws()->changeNailLength(0);
    game->nailLengthChange(2);
    states.push_back(now());
    stage::ui::Widget* shape =
        dynamic_cast<stage::ui::Widget*>(stage::ui::seekWidgetByName(game, "finger_3"));
    ASSERT_NE(shape, nullptr);
    game->fingerShapeSelected(shape, stage::ui::TouchEventType::ENDED);  // also sets the length back to 0
    states.push_back(now());
    game->onItemClick("ring", 4);
    states.push_back(now());
    game->onItemClick("bracelet", 2);
    states.push_back(now());
    game->onItemClick("ring", 0);
    states.push_back(now());
    EXPECT_EQ(history()->handStack().doneCount(), states.size() - 1)
        << "a shape tap and its length reset are one step";

    for (size_t i = states.size() - 1; i > 0; --i) {
        pressUndo();
        EXPECT_TRUE(now() == states[i - 1]) << "undo to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        pressRedo();
        EXPECT_TRUE(now() == states[i]) << "redo to state " << i;
    }
    EXPECT_NE(game->getPalm()->getChildByName("bracelet"), nullptr);
    EXPECT_EQ(game->getPalm()->getChildByName("ring"), nullptr);
}

TEST_F(UndoTest, AHistoryLongerThanTheLimitLosesItsOldestSteps) {
    openFinger(1);
    choosePolish(0);
    std::vector<NailPrint> states{print(nail(1))};
    const int strokes = int(UndoStack::kLimit) + 5;
    for (int i = 0; i < strokes; ++i) {
        // A new colour each time, on the part of the nail every length has.
        ws()->PanRotateChangeCallback(nullptr, (i + 1) % ItemCatalogue::kColorCount);
        stroke(40 + float(i % 18) * 10);
        states.push_back(print(nail(1)));
        ASSERT_NE(states.back(), states[states.size() - 2]) << "stroke " << i;
        ASSERT_EQ(history()->nailStack(1).doneCount(), std::min(size_t(i) + 1, UndoStack::kLimit));
    }
    EXPECT_EQ(history()->nailStack(1).doneCount(), UndoStack::kLimit);
    for (size_t i = 0; i < UndoStack::kLimit; ++i) pressUndo();
    EXPECT_FALSE(history()->canUndo(1));
    EXPECT_TRUE(print(nail(1)) == states[size_t(strokes) - UndoStack::kLimit])
        << "back 30 strokes, no further";
    for (size_t i = 0; i < UndoStack::kLimit; ++i) pressRedo();
    EXPECT_TRUE(print(nail(1)) == states.back());
}

TEST_F(UndoTest, StrokesAreKeptAsTheirRectanglePackedBetweenFrames) {
    openFinger(1);
    choosePolish(5);
    stroke(200, 120, 180);
    step(3);  // packing runs between frames
    const size_t canvas = size_t(300) * 440 * 4;
    EXPECT_LT(history()->bytes(), canvas / 20)
        << "a short stroke on an empty nail costs far less than a canvas";
}

TEST_F(UndoTest, PackingBetweenFramesLeavesAStrokeStillQueuedForItsFrame) {
    openFinger(1);
    choosePolish(5);
    step(3);
    stage::Renderer* renderer = stage::Director::getInstance()->getRenderer();
    NailNode* n = nail(1);
    const NailPrint before = print(n);
    const stage::Vec2 a = n->convertToWorldSpace(stage::Vec2(60, 200));
    const stage::Vec2 b = n->convertToWorldSpace(stage::Vec2(240, 200));
    touchDown(a.x, a.y);
    touchMove(b.x, b.y);
    touchUp(b.x, b.y);
    ASSERT_FALSE(renderer->isQueueEmpty()) << "the stroke's dabs and its copy for undo wait for the frame";
    // The history packs a step each frame before drawing: reading back the copy the stroke
    // just queued would run the frame's queue early and wait for it.
    for (int i = 0; i < 4; ++i) history()->update();
    EXPECT_FALSE(renderer->isQueueEmpty());
    const size_t queued = history()->bytes();
    step(3);
    EXPECT_LT(history()->bytes(), queued) << "once drawn, the copy is read back and packed";
    pressUndo();
    step(1);
    EXPECT_TRUE(print(n) == before) << "the stroke still undoes exactly";
}

// Steps of a fixed size: the history drops the oldest to stay under its memory budget.
class FatStep : public UndoStep {
public:
    explicit FatStep(int* alive) : m_alive(alive) { ++*m_alive; }
    ~FatStep() override { --*m_alive; }
    void swap() override {}
    size_t bytes() const override { return size_t(10) << 20; }

private:
    int* m_alive;
};

TEST_F(UndoTest, TheWholeHistoryStaysUnderItsMemoryBudget) {
    int alive = 0;
    for (int i = 0; i < 12; ++i) history()->pushHand(std::make_unique<FatStep>(&alive));
    EXPECT_LE(history()->bytes(), MakeoverHistory::kMemoryBudget);
    EXPECT_EQ(alive, 4) << "the oldest steps are dropped, the newest kept";
    EXPECT_TRUE(history()->canUndo(0));
    // The steps count into `alive`, which ends with this test.
    history()->clear();
    EXPECT_EQ(alive, 0);
}

}  // namespace

// The spare canvas a stroke is recorded from is as large as a nail's canvas. It is let go of
// once the close-up is left, and made again by the next stroke, which still undoes exactly.
TEST_F(UndoTest, TheStrokeCopyIsLetGoOfOutsideTheCloseUpAndMadeAgainByTheNextStroke) {
    openFinger(1);
    choosePolish(5);
    stroke(200);
    EXPECT_TRUE(history()->holdsStrokeCopy());

    game->setPalmVisiable(true);
    step(2);
    EXPECT_FALSE(history()->holdsStrokeCopy()) << "the hand view holds no copy of a nail's canvas";

    openFinger(1);
    choosePolish(2);
    const NailPrint painted = print(nail(1));
    stroke(120);
    EXPECT_TRUE(history()->holdsStrokeCopy());
    EXPECT_TRUE(print(nail(1)) != painted);
    pressUndo();
    EXPECT_TRUE(print(nail(1)) == painted) << "the stroke after the copy was made again undoes exactly";
}

// A stroke's step borrows its rectangle from the spare instead of drawing it into a canvas of
// its own: ending a stroke makes no canvas, and the step still undoes exactly once packed.
TEST_F(UndoTest, AStrokesEndMakesNoCanvasAndItsStepUndoesExactlyOncePacked) {
    openFinger(1);
    choosePolish(5);
    stroke(200);  // makes the spare
    step(3);
    choosePolish(2);
    NailNode* n = nail(1);
    const NailPrint before = print(n);
    const Vec2 a = n->convertToWorldSpace(Vec2(60, 150)), b = n->convertToWorldSpace(Vec2(240, 260));
    touchDown(a.x, a.y);
    touchMove(b.x, b.y);
    const size_t live = stage::RenderTarget::getLiveBytes();
    touchUp(b.x, b.y);
    EXPECT_EQ(stage::RenderTarget::getLiveBytes(), live) << "ending the stroke made a canvas";
    step(3);
    EXPECT_EQ(stage::RenderTarget::getLiveBytes(), live);
    ASSERT_TRUE(print(n) != before);
    pressUndo();
    EXPECT_TRUE(print(n) == before);
}

// In the frames after a stroke the spare is brought up to date, so the next stroke's start
// copies nothing; anything else drawn into the nail makes it out of date again.
TEST_F(UndoTest, TheSpareIsBroughtUpToDateBetweenStrokesAndTheNextStrokeStillUndoesExactly) {
    openFinger(1);
    choosePolish(5);
    const NailPrint empty = print(nail(1));
    stroke(200);
    step(3);
    EXPECT_TRUE(history()->strokeCopyIsCurrent());
    const NailPrint first = print(nail(1));
    choosePolish(2);
    stroke(210, 20, 200);  // over the first stroke's paint
    stroke(260, 80, 280);
    step(3);
    pressUndo();
    pressUndo();
    EXPECT_TRUE(print(nail(1)) == first) << "strokes started on a spare brought up to date between frames";
    pressUndo();
    EXPECT_TRUE(print(nail(1)) == empty);

    stroke(180);
    step(3);
    ws()->resetFinger();
    step(1);
    EXPECT_FALSE(history()->strokeCopyIsCurrent()) << "the wipe is not in the spare";
}

// Between strokes the spare canvas is brought up to date by copying only the last stroke's
// rectangle again, as long as nothing else drew into the canvas. Strokes that follow at once
// (no frame between), an undo between two strokes and a wipe recorded in the middle of a
// stroke must all still give back exactly what the nail held.
class StrokeAfterStrokeTest : public keep_test::MakeScreenTest {
public:
    void SetUp() override {
        MakeScreenTest::SetUp();
        openFinger(2);
        choosePolish(4);
    }
    // A stroke across nail 2 from (from, low) to (to, high), with no frame after it.
    void quickStroke(float low, float high, float from = 50, float to = 250) {
        const Vec2 a = nail(2)->convertToWorldSpace(Vec2(from, low));
        const Vec2 b = nail(2)->convertToWorldSpace(Vec2(to, high));
        touchDown(a.x, a.y);
        for (int i = 1; i <= 6; ++i) touchMove(a.x + (b.x - a.x) * i / 6, a.y + (b.y - a.y) * i / 6);
        touchUp(b.x, b.y);
    }
};

TEST_F(StrokeAfterStrokeTest, StrokesWithNoFrameBetweenEachUndoExactly) {
    // Each stroke crosses the rectangle of the one before and reaches past it.
    std::vector<keep_test::NailPrint> before;
    const float rows[][2] = {{100, 160}, {140, 230}, {90, 260}, {200, 120}};
    for (const auto& row : rows) {
        before.push_back(print(nail(2)));
        quickStroke(row[0], row[1]);
    }
    step(1);
    const keep_test::NailPrint last = print(nail(2));
    for (size_t i = before.size(); i-- > 0;) {
        pressUndo();
        EXPECT_TRUE(print(nail(2)) == before[i]) << "undo of stroke " << i;
    }
    for (size_t i = 0; i < before.size(); ++i) pressRedo();
    EXPECT_TRUE(print(nail(2)) == last);
}

TEST_F(StrokeAfterStrokeTest, AStrokeAfterUndosOrAfterAWipeDuringAStrokeUndoesExactly) {
    quickStroke(120, 180);
    step(1);
    const keep_test::NailPrint first = print(nail(2));
    // Two strokes far apart, both undone: the older undo draws outside the last stroke's
    // rectangle, and the next stroke's copy must see it.
    quickStroke(50, 70);
    quickStroke(250, 270);
    step(1);
    pressUndo();
    pressUndo();
    ASSERT_TRUE(print(nail(2)) == first);
    quickStroke(40, 280, 40, 260);
    step(1);
    pressUndo();
    EXPECT_TRUE(print(nail(2)) == first) << "a stroke right after two undos";

    // The polish wiped by a step recorded while a short stroke is being painted: the stroke
    // after it covers places the wipe cleared outside the short stroke's rectangle.
    const Vec2 a = nail(2)->convertToWorldSpace(Vec2(140, 300)),
               b = nail(2)->convertToWorldSpace(Vec2(170, 300));
    touchDown(a.x, a.y);
    touchMove((a.x + b.x) / 2, a.y);
    history()->recordNail(2, NailPart::kPolish,
                          [this] { nail(2)->getPolishNode()->getCanvas()->clear(0, 0, 0, 0); });
    touchMove(b.x, b.y);
    touchUp(b.x, b.y);
    step(1);
    const keep_test::NailPrint wiped = print(nail(2));
    ASSERT_TRUE(wiped != first);
    quickStroke(80, 240, 40, 260);
    step(1);
    ASSERT_TRUE(print(nail(2)) != wiped);
    pressUndo();
    EXPECT_TRUE(print(nail(2)) == wiped) << "a stroke after a wipe recorded during a stroke";
}
