// The make screen: a hand lying on a desk. The player chooses the nail shape and length for all
// nails, picks a nail to work on in the close-up (the single-finger workspace), puts a ring and
// a bracelet on the hand in the decorate view, and goes on to the show-and-save screen.
// Its three views (hand, close-up, decorate) are switched by visibility on one screen.
#pragma once

#include <map>
#include <string>

#include "framework/StudioLayer.h"

class DecoSelectLayer;
class FoldMenu;
class PalmLayer;
class SingleFingerBase;
class ToeTipNode;
class WholeControSlider;

class GameLayer : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "config/select.json";
    static constexpr const char* kDecorateFile = "config/decorate.json";
    static constexpr int kSliderTag = 664;
    static constexpr int kTipTag = 667;
    static constexpr int kSoundItemTag = 1001;
    static constexpr int kResetItemTag = 1002;
    static constexpr int kHomeItemTag = 1003;
    static constexpr int kGrownUpsItemTag = 1004;
    static constexpr int kDialogZOrder = 400;
    static constexpr float kCopyStagger = 0.02f;
    static constexpr float kReturnCopyDelay = 0.3f;
    // After a view change (and on entering the screen) touches go nowhere for this long, so the
    // second tap of a double tap cannot press what now lies under the finger.
    static constexpr float kTapShieldTime = 0.3f;
    static constexpr int kTapShieldTag = 0x5A1D;
    // A touch on the empty desk that moves no further than this is a tap.
    static constexpr float kDeskTapSlop = 20;

    // Null when "config/select.json" cannot be loaded.
    static GameLayer* create();
    ~GameLayer() override;
    bool init() override;
    // A new scene holding this screen.
    stage::Scene* createScene();

    void onEnter() override;
    void onExit() override;
    void onNegativeClicked(stage::Node* dialog) override;
    void onPositiveClicked(stage::Node* dialog) override;
    bool onKeyReleased() override;
    void onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type) override;
    virtual void initDecorateData();
    virtual void onDecorateBtnClicked(stage::Ref* sender, stage::ui::TouchEventType type);

    void buildPalmAndFinger();
    void fingerShapeSelected(stage::Ref* sender, stage::ui::TouchEventType type);
    void nailLengthChange(int length);
    void onFingerSelect(int finger);
    void setPalmVisiable(bool visible);
    void showTips();
    stage::Vec2 getTipsPositionByName(int finger) const;
    void foldMenuCallBack(stage::Ref* sender);
    void onItemClick(const std::string& category, int position);

    PalmLayer* getPalm() const { return m_pPalm; }
    SingleFingerBase* getWorkspace() const { return m_pWorkspace; }
    WholeControSlider* getSlider() const { return m_pSlider.get(); }
    stage::Node* getTipsLayer() const { return m_pTipsLayer; }
    stage::Node* getDecorateLayer() const { return m_pDecorateLayer; }
    DecoSelectLayer* getDecoPanel() const { return m_pDecoPanel.get(); }
    FoldMenu* getFoldMenu() const { return m_pFoldMenu; }
    bool isLengthChosen() const { return m_bLengthChosen; }
    // The process-wide first-finger flag (the polish voice plays once per run).
    static void setFirstFingerFlag(bool on);

protected:
    GameLayer() = default;
    void showDialog(const std::string& name, const std::string& text);
    bool hasDialog(const std::string& name) const { return getChildByName(name) != nullptr; }
    // Whether any question of this screen is open (or still closing).
    bool isQuestionOpen() const;
    // The shape panel comes up from below the screen and its buttons pulse.
    void slideShapePanelIn();
    // A tap on the empty desk of the hand view, after the shape panel went away with the first
    // close-up, brings it back, so the child can still change the shape.
    void bringShapePanelBack();
    bool isHandViewWithoutShapes() const;
    void listenForTaps();
    void stopListeningForTaps();
    void ignoreTapsBriefly();
    // For f = 1..5: after delay + (f - 1) * 0.02 s the hand shows a fresh copy of nail f.
    void copyNailsToPalm(float delay);
    void setSoundItemPictures(bool soundOn);
    stage::Node* shapePanel() const;

    stage::MenuItemSprite* m_pSoundItem = nullptr;  // in the fold-out menu
    PalmLayer* m_pPalm = nullptr;                   // child, z 100
    SingleFingerBase* m_pWorkspace = nullptr;       // child, z 100
    stage::RefPtr<WholeControSlider> m_pSlider;     // a child only while shown
    std::map<int, stage::RefPtr<ToeTipNode>> m_mapTips;
    stage::Node* m_pTipsLayer = nullptr;            // child, z 100
    bool m_bLengthChosen = false;
    bool m_bShapePanelHidden = false;
    stage::ui::Widget* m_pDecorateWidget = nullptr;
    stage::Node* m_pDecorateLayer = nullptr;        // child, z 200
    stage::RefPtr<DecoSelectLayer> m_pDecoPanel;
    FoldMenu* m_pFoldMenu = nullptr;                // child, z 200
    stage::RefPtr<stage::EventListenerTouchOneByOne> m_pTapShield;  // registered while running
    stage::RefPtr<stage::EventListenerTouchOneByOne> m_pDeskTap;    // registered while running
};
