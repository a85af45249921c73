// A make screen on the generated assets for the undo and resume tests, with helpers that
// drive it as a child does (touches on the nail, taps on named buttons) and read back what a
// nail holds: both canvases' pixels and the decorations.
#pragma once

#include <string>
#include <vector>

#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "framework/DisplayMetrics.h"
#include "layer/CanvasRegion.h"
#include "layer/DecoState.h"
#include "layer/GameLayer.h"
#include "layer/MakeoverHistory.h"
#include "layer/NailNode.h"
#include "layer/PalmLayer.h"
#include "layer/SingleFingerBase.h"
#include "stage.h"
#include "support/headless.h"

namespace keep_test {

// Everything of a nail a child can change.
struct NailPrint {
    std::vector<uint8_t> polish, sticker;
    std::vector<DecoState> decos;
    bool operator==(const NailPrint& o) const {
        return polish == o.polish && sticker == o.sticker && decos == o.decos;
    }
    bool operator!=(const NailPrint& o) const { return !(*this == o); }
};

inline NailPrint print(NailNode* nail) {
    NailPrint p;
    p.polish = CanvasRegion::readWhole(nail->getPolishNode()->getCanvas()).pixels();
    p.sticker = CanvasRegion::readWhole(nail->geStrikerNode()->getCanvas()).pixels();
    p.decos = captureDecos(nail);
    return p;
}

class MakeScreenTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        pavoFramework::applyDisplayMetrics(pavoFramework::computeDisplayMetrics(
            frameSize(), stage::Size(640, 960), false, stage::TargetPlatform::LINUX, 0));
        kids::KDDialog::m_strStudioJsonPath = "config/popup.json";
        kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypeStudio;
        kids::KDGameControllerBase::getInstance()->setSoundState(false);
        game = makeScreen();
        ASSERT_NE(game, nullptr);
    }

    // A make screen in the running scene, entered.
    GameLayer* makeScreen() {
        GameLayer* layer = GameLayer::create();
        if (!layer) return nullptr;
        scene()->addChild(layer);
        step(2);
        advance(0.4f);  // taps right after a view change are swallowed
        return layer;
    }
    SingleFingerBase* ws() const { return game->getWorkspace(); }
    MakeoverHistory* history() const { return game->getHistory(); }
    NailNode* nail(int finger) const { return ws()->getNail(finger); }

    // The close-up of a finger, with gel polish of that colour chosen.
    void openFinger(int finger) {
        game->onFingerSelect(finger);
        advance(0.6f);
    }
    void choosePolish(int colour = 0) {
        pressWidget(ws(), "nail_polish1");
        if (colour) ws()->PanRotateChangeCallback(nullptr, colour);
    }
    // A stroke across the shown nail at a height (nail coordinates, 0 the bottom edge).
    void stroke(float height, float from = 60, float to = 240) {
        NailNode* n = nail(ws()->getCurrentFinger());
        const stage::Vec2 a = n->convertToWorldSpace(stage::Vec2(from, height));
        const stage::Vec2 b = n->convertToWorldSpace(stage::Vec2(to, height));
        touchDown(a.x, a.y);
        for (int i = 1; i <= 6; ++i) touchMove(a.x + (b.x - a.x) * i / 6, a.y + (b.y - a.y) * i / 6);
        touchUp(b.x, b.y);
        step(1);
    }
    void drag(const stage::Vec2& from, const stage::Vec2& to) {
        touchDown(from.x, from.y);
        for (int i = 1; i <= 8; ++i)
            touchMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
        touchUp(to.x, to.y);
        step(2);
    }
    // Presses a button widget found by name under `root` the way a finger does.
    void pressWidget(stage::Node* root, const std::string& name) {
        stage::Node* node = stage::ui::seekWidgetByName(root, name);
        ASSERT_NE(node, nullptr) << name;
        tapNode(node);
    }
    void tapNode(stage::Node* node) {
        const stage::Size s = node->getContentSize();
        const stage::Vec2 p = node->convertToWorldSpace(stage::Vec2(s.width / 2, s.height / 2));
        tap(p.x, p.y);
        step(1);
    }
    void pressUndo() { tapNode(stage::ui::seekWidgetByName(game, "undo_btn")); }
    void pressRedo() { tapNode(stage::ui::seekWidgetByName(game, "redo_btn")); }

    GameLayer* game = nullptr;
};

}  // namespace keep_test
