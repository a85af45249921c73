// The close-up as a child meets it: the real workspace on the generated pictures and layout,
// driven by touches on the widgets where they lie on screen.
#pragma once

#include <string>
#include <vector>

#include "Depends/extend/KDGridView.h"
#include "framework/DisplayMetrics.h"
#include "item_pictures.h"
#include "layer/DecoEditor.h"
#include "layer/DecoSprite.h"
#include "layer/NailNode.h"
#include "layer/SelectLayer.h"
#include "layer/SingleFingerBase.h"
#include "layer/UIRotateScrollPan.h"
#include "stage.h"
#include "support/headless.h"

namespace child_play {

class CloseUpTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        pavoFramework::applyDisplayMetrics(pavoFramework::computeDisplayMetrics(
            frameSize(), stage::Size(640, 960), false, stage::TargetPlatform::LINUX, 0));
        stage::AudioEngine::getInstance()->setPlayObserver(
            [this](const std::string& file, bool) { sounds.push_back(file); });
        DecoEditor::getInstance()->clear();
        ws = SingleFingerBase::create();
        ASSERT_NE(ws, nullptr);
        scene()->addChild(ws);
        ws->showFinger(1);
        advance(0.6f);  // the pan slides out, the category list sweeps past
    }
    void TearDown() override {
        stage::AudioEngine::getInstance()->setPlayObserver(nullptr);
        DecoEditor::getInstance()->clear();
        HeadlessTest::TearDown();
    }

    void tapAt(const stage::Vec2& p) { tap(p.x, p.y); }
    // Taps a widget of the layout where it lies on screen, then lets the screen settle.
    void press(const std::string& name, float settle = 0.5f) {
        stage::Node* node = ws->getUIChildByName(name);
        ASSERT_NE(node, nullptr) << name;
        tapAt(item_test::centreOf(node));
        advance(settle);
    }
    stage::Node* panelIcon(int i) const {
        return ws->getItemPanel()->getGridView()->getItems().at(size_t(i));
    }
    // Puts gem `i` onto the current nail by tapping its icon in the decoration panel.
    DecoSprite* addGem(int i = 0) {
        NailNode* n = nail();
        const size_t before = n->getDecoSprites().size();
        tapAt(item_test::centreOf(panelIcon(i)));
        step();
        if (n->getDecoSprites().size() != before + 1) {
            ADD_FAILURE() << "icon " << i << " gave " << n->getDecoSprites().size() - before << " gems";
            return nullptr;
        }
        return n->getDecoSprites().back().get();
    }
    // A drag in `steps` moves of one frame each.
    void drag(const stage::Vec2& from, const stage::Vec2& to, int steps = 8) {
        touchDown(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            step();
        }
        touchUp(to.x, to.y);
        step();
    }
    UIRotateScrollPan* pan() const {
        return dynamic_cast<UIRotateScrollPan*>(ws->getPanHolder()->getChildByTag(SingleFingerBase::kPanTag));
    }
    NailNode* nail() const { return ws->getNail(ws->getCurrentFinger()); }
    static stage::Vec2 onScreen(const stage::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    int soundCount(const std::string& file) const {
        int n = 0;
        for (const auto& s : sounds) n += s == file;
        return n;
    }

    SingleFingerBase* ws = nullptr;
    std::vector<std::string> sounds;
};

}  // namespace child_play
