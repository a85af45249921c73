// The make screen: a hand lying on a desk. The player chooses the nail shape and length for all
// nails, picks a nail to work on in the close-up (the single-finger workspace), puts a ring and
// a bracelet on the hand in the decorate view, and goes on to the show-and-save screen.
// Its three views (hand, close-up, decorate) are switched by visibility on one screen.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "framework/PicturesWhileCovered.h"
#include "framework/StudioLayer.h"

class DecoSelectLayer;
class FoldMenu;
class MakeoverHistory;
struct SavedMakeover;
class UndoRedoButtons;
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

    // Undo and redo: the current nail's steps in the close-up, whole-hand steps elsewhere.
    void undo();
    void redo();
    MakeoverHistory* getHistory() const { return m_pHistory.get(); }
    UndoRedoButtons* getUndoButtons() const { return m_pUndoButtons; }
    // The ring or bracelet now on the hand, as the panel's position (0: none).
    int getJewellery(const std::string& category) const;
    bool isCloseUp() const;
    bool isDecorating() const;
    void update(float dt) override;

    // The makeover as it is saved between runs, read from the screen (the main thread's part
    // of a save: canvases read back into plain buffers).
    SavedMakeover captureMakeover();
    // Puts a saved makeover on this fresh screen and opens the hand view.
    void restoreMakeover(const SavedMakeover& saved);
    // Restores the saved makeover, if one can be read (a broken one is logged and moved aside).
    bool resumeSaved();
    // Saves now when anything changed since the last save (not while a stroke is painted).
    void saveIfChanged();
    static constexpr float kAutosaveDelay = 2.0f;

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
    // Puts the ring or bracelet of that panel position on the hand (0 takes it off), silently.
    void putOnJewellery(const std::string& category, int position);
    void setNailPictures(int shape, int length);
    void recordNailPictures(const std::pair<int, int>& before);
    void recordJewellery(int ringBefore, int braceletBefore);
    void copyNailsToPalmNow();
    void placeUndoButtons();
    void refreshUndoButtons();

    stage::MenuItemSprite* m_pSoundItem = nullptr;  // in the fold-out menu
    PalmLayer* m_pPalm = nullptr;                   // child, z 100
    SingleFingerBase* m_pWorkspace = nullptr;       // child, z 100
    stage::RefPtr<WholeControSlider> m_pSlider;     // a child only while shown
    std::map<int, stage::RefPtr<ToeTipNode>> m_mapTips;
    stage::Node* m_pTipsLayer = nullptr;  // child, z 100
    bool m_bLengthChosen = false;
    bool m_bShapePanelHidden = false;
    stage::ui::Widget* m_pDecorateWidget = nullptr;
    stage::Node* m_pDecorateLayer = nullptr;  // child, z 200
    stage::RefPtr<DecoSelectLayer> m_pDecoPanel;
    FoldMenu* m_pFoldMenu = nullptr;              // child, z 200
    std::unique_ptr<MakeoverHistory> m_pHistory;  // refers to the workspace; destroyed first
    UndoRedoButtons* m_pUndoButtons = nullptr;    // child, z 200
    PicturesWhileCovered m_covered;  // the biggest pictures, while the photo screen covers this one
    bool m_bChoosingShape = false;   // a shape tap also resets the length
    int m_iRing = 0;
    int m_iBracelet = 0;
    uint64_t m_uSavedChanges = 0;         // history changes already saved
    float m_fUnsavedFor = 0;              // seconds since the first change not yet saved
    bool m_bDiscarded = false;            // reset: this makeover is not to be saved any more
    stage::OwnTouchListener m_tapShield;  // registered while running
    stage::OwnTouchListener m_deskTap;    // registered while running
};
