/*
 * Runs the nail makeover: a hand with five nails, a close-up in which one nail is worked on, and a
 * view for putting on a ring and a bracelet. The current view is not stored anywhere; it is read
 * from which of the palm, the workspace and the decorate layer is visible. The workspace holds the
 * real nails and the palm shows copies of them, so a change made to the nails has to be copied
 * over before the hand shows it. Undoable changes go through the history, whose change counter
 * also tells the autosave whether there is anything to write. onEnter and onExit come in pairs,
 * since other screens are pushed on top of this one and popped again.
 */
#include "layer/GameLayer.h"

#include <cstdio>

#include "CFSystemFunction.h"
#include "Depends/extend/KDAdBridge.h"
#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "framework/DisplayMetrics.h"
#include "framework/GameApplication.h"
#include "framework/PlatformPages.h"
#include "layer/CanvasRegion.h"
#include "layer/DecoSelectLayer.h"
#include "layer/DecoState.h"
#include "layer/FoldMenu.h"
#include "layer/GrownUpsLayer.h"
#include "layer/ItemCatalogue.h"
#include "layer/MakeoverHistory.h"
#include "layer/MakeoverStore.h"
#include "layer/NailNode.h"
#include "layer/PalmLayer.h"
#include "layer/ShareLayer.h"
#include "layer/SingleFingerBase.h"
#include "layer/ToeTipNode.h"
#include "layer/UndoRedoButtons.h"
#include "layer/WholeControSlider.h"

using namespace stage;
using pavoFramework::CFVec2;
using pavoFramework::DESIGN_OFFSET;
using pavoFramework::SCREEN_SIZE;

namespace {
// Shared by all instances, so the spoken hint about polish colours stays used up when a reset
// replaces this layer with a new one. setFirstFingerFlag(true) makes it play again.
bool s_bFirstFinger = true;

const char* const kSoundOn = "config/studio_ui/public/settings_btn_sound_on.png";
const char* const kSoundOff = "config/studio_ui/public/settings_btn_sound_off.png";
const char* const kHomeItem = "config/studio_ui/public/settings_btn_home.png";
const char* const kResetItem = "config/studio_ui/public/settings_btn_reset.png";
const char* const kGrownUpsItem = "config/studio_ui/public/settings_btn_grownups.png";
// Asked before the apply button replaces the other nails' own designs.
const char* const kApplyQuestion = "Put this nail on all your nails? The other nails will change.";

// The pressed look of a menu picture: the same picture, tinted grey.
Sprite* greyCopy(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    if (sprite) sprite->setColor(Color3B::GRAY);
    return sprite;
}

// A missing picture gives an empty sprite instead of a null one, so the item is still made and
// keeps its tag, which is how foldMenuCallBack tells the items apart.
MenuItemSprite* pictureItem(const std::string& file, int tag, const MenuItem::Callback& cb) {
    Sprite* normal = Sprite::create(file);
    if (!normal) normal = Sprite::create();
    MenuItemSprite* item = MenuItemSprite::create(normal, greyCopy(file), cb);
    if (item) item->setTag(tag);
    return item;
}

Node* asNode(Ref* sender) { return dynamic_cast<Node*>(sender); }

// Where the undo and redo buttons sit: in the close-up in the screen's two bottom corners,
// under the item panel's desk, elsewhere in the top bar between the settings and the buttons
// on the right.
Vec2 undoPlace(bool closeUp) {
    // The top bar's height is counted from the upper edge: SCREEN_SIZE.height - 960 + 899 is 61
    // below the top, so 899 on a screen 960 high and 1075 on one 1136 high. The close-up's 46 is
    // counted from the bottom and does not change with the height.
    return closeUp ? CFVec2(56, 46, false, false) : CFVec2(180, SCREEN_SIZE.height - 960 + 899, false, false);
}
Vec2 redoPlace(bool closeUp) {
    return closeUp ? CFVec2(SCREEN_SIZE.width - 56, 46, false, false)
                   : CFVec2(290, SCREEN_SIZE.height - 960 + 899, false, false);
}
}  // namespace

void GameLayer::setFirstFingerFlag(bool on) { s_bFirstFinger = on; }

GameLayer* GameLayer::create() {
    GameLayer* layer = new GameLayer();
    return stage::finishCreate(layer, layer->init());
}

// The tap listeners and the observers hold callbacks that capture this layer, so they have to go
// before it does. removeAllObservers also takes the kWillTerminate observer, which onExit leaves
// in place.
GameLayer::~GameLayer() {
    stopListeningForTaps();
    NotificationCenter::getInstance()->removeAllObservers(this);
}

Scene* GameLayer::createScene() {
    Scene* scene = Scene::create();
    if (scene) scene->addChild(this);
    return scene;
}

bool GameLayer::init() {
    if (!initWithFile(kLayoutFile)) return false;
    setBackground("bg/bg_select.jpg");
    buildPalmAndFinger();
    initDecorateData();
    // Stays registered while another screen covers this one, unlike the background observer that
    // onEnter adds and onExit removes.
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref*) { saveIfChanged(); }, GameApplication::kWillTerminate);

    if (ui::Widget* settings = getUIChildByName("public_btn_settings")) settings->setVisible(false);
    bindButtonEvent("public_btn_ring");
    bindButtonEvent("public_btn_more");
    pavoFramework::hideMoreGamesButtonWithoutPage(getUIChildByName("public_btn_more"));
    if (ui::Widget* abs = getUIChildByName("settings_abs")) abs->setVisible(false);

    // The fold-out settings menu: sound, home, reset, from top to bottom when open.
    auto onItem = [this](Ref* sender) { foldMenuCallBack(sender); };
    m_pSoundItem = pictureItem(kSoundOn, kSoundItemTag, onItem);
    // The item was made with the "on" picture; this swaps in the one that fits the stored sound
    // setting.
    setSoundItemPictures(kids::KDGameControllerBase::getInstance()->getSoundState());
    MenuItemSprite* home = pictureItem(kHomeItem, kHomeItemTag, onItem);
    MenuItemSprite* reset = pictureItem(kResetItem, kResetItemTag, onItem);
    // Last in the column: the way to the grown-ups' corner, behind its hold-to-open gate.
    MenuItemSprite* grownUps = pictureItem(kGrownUpsItem, kGrownUpsItemTag, onItem);
    // Names let a replayed session find them at every screen size.
    if (m_pSoundItem) m_pSoundItem->setName("settings_sound");
    if (home) home->setName("settings_home");
    if (reset) reset->setName("settings_reset");
    if (grownUps) grownUps->setName("settings_grownups");
    std::vector<MenuItem*> items;
    // An item that could not be made is left out, so the menu gets no null entries and the others
    // keep their order.
    for (MenuItem* item : {static_cast<MenuItem*>(m_pSoundItem), static_cast<MenuItem*>(home),
                           static_cast<MenuItem*>(reset), static_cast<MenuItem*>(grownUps)}) {
        if (item) items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    m_pFoldMenu = FoldMenu::create(menu);
    if (m_pFoldMenu) {
        m_pFoldMenu->setPosition(CFVec2(62, SCREEN_SIZE.height - 960 + 899, false, false));
        m_pFoldMenu->setFoldItemCallback([](FoldMenu* fold) {
            KDAudioPlayer::getInstance()->playEffect(fold->isFoldOpen() ? "ui/button_setting_out.mp3"
                                                                        : "ui/button_setting_in.mp3");
        });
        if (m_pFoldMenu->getToggle()) m_pFoldMenu->getToggle()->setName("settings_toggle");
        addChild(m_pFoldMenu, 200);
    }

    // The buttons are named from 1 but tagged from 0, and fingerShapeSelected passes the tag on as
    // the shape: "finger_3" has tag 2 and chooses shape 2.
    for (int shape = 0; shape < 4; ++shape) {
        char name[16];
        std::snprintf(name, sizeof name, "finger_%d", shape + 1);
        if (ui::Widget* button = getUIChildByName(name)) {
            button->setTag(shape);
            button->addTouchEventListener(
                [this](Ref* sender, ui::TouchEventType type) { fingerShapeSelected(sender, type); });
        }
    }
    return true;
}

// Builds what the hand view and the close-up are made of and wires it together. The undo buttons
// are made before setPalmVisiable(true), because that call ends by placing them and setting which
// of them can be pressed.
void GameLayer::buildPalmAndFinger() {
    m_pPalm = PalmLayer::create();
    if (m_pPalm) {
        addChild(m_pPalm, 100);
        m_pPalm->setNailListener([this](int finger) { onFingerSelect(finger); });
    }

    m_pSlider = WholeControSlider::create("config/studio_ui/select/finger_length_1.png",
                                          "config/studio_ui/select/finger_length_1.png",
                                          "config/studio_ui/select/finger_length_2.png");
    // The slider is set up here but not added to the layer; fingerShapeSelected shows it once a
    // shape is picked. Its tag lets setPalmVisiable find it among the children and take it off
    // again.
    if (m_pSlider) {
        m_pSlider->setPosition(CFVec2(SCREEN_SIZE.width - 105, SCREEN_SIZE.height / 2, false, false));
        m_pSlider->setPiece(5);
        m_pSlider->setValueListener([this](int length) { nailLengthChange(length); });
        m_pSlider->setTag(kSliderTag);
    }

    m_pWorkspace = SingleFingerBase::create();
    if (m_pWorkspace) {
        addChild(m_pWorkspace, 100);
        // This layer owns the history and the workspace gets a plain pointer to it, so the history
        // must not be replaced or dropped while the workspace can still record steps.
        m_pHistory = std::make_unique<MakeoverHistory>(m_pWorkspace);
        m_pHistory->setChangeListener([this] { refreshUndoButtons(); });
        m_pWorkspace->setHistory(m_pHistory.get());
    }

    m_pTipsLayer = Layer::create();
    addChild(m_pTipsLayer, 100);

    m_pUndoButtons = UndoRedoButtons::create([this] { undo(); }, [this] { redo(); });
    if (m_pUndoButtons) addChild(m_pUndoButtons, 200);
    // Without this update() does not run, and with it neither the history's own update nor the
    // autosave.
    scheduleUpdate();

    setPalmVisiable(true);

    if (m_pWorkspace) {
        // The workspace only asks. The copying starts in onPositiveClicked, when the dialog named
        // "apply" is answered with yes.
        m_pWorkspace->setApplyAllQuestion([this] { showDialog("apply", kApplyQuestion); });
        m_pWorkspace->setSingleApplyListener([this](Texture2D*) { setPalmVisiable(true); });
        m_pWorkspace->setApplyAllListener([this](Texture2D*) {
            setPalmVisiable(true);
            // With the design on every nail no finger is left to point out, so all bubbles go, not
            // just the one of the chosen finger. A bubble taken off earlier still has its entry in
            // m_mapTips, and its missing parent shows that there is nothing to remove.
            for (int f = kFingerOne; f <= kFingerFive; ++f) {
                auto it = m_mapTips.find(f);
                if (it != m_mapTips.end() && it->second && it->second->getParent()) {
                    it->second->removeFromParent();
                }
            }
        });
    }
}

Node* GameLayer::shapePanel() const { return getUIChildByName("select_finger"); }

// Runs for the first showing and again whenever a screen pushed on top is popped, so it must pick
// up whichever view was left and not assume the hand.
void GameLayer::onEnter() {
    StudioLayer::onEnter();
    m_covered.takeBack();
    // Going to the background may be the last the game sees of this run.
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref*) { saveIfChanged(); }, "event_come_to_background");
    const bool closeUp = m_pPalm && !m_pPalm->isVisible();
    KDAudioPlayer::getInstance()->playBackGroundMusic(closeUp ? "bg/the-switch.mp3" : "bg/piano-bar.mp3");

    // Until a length has been chosen the panel slides in and pulses again on every return.
    // Afterwards, or after restoring a makeover that was past that point, it stays as it is.
    if (!m_bLengthChosen) slideShapePanelIn();
    listenForTaps();
    ignoreTapsBriefly();
}

void GameLayer::slideShapePanelIn() {
    Node* panel = shapePanel();
    if (!panel) return;
    panel->stopAllActions();
    panel->setPosition(CFVec2(DESIGN_OFFSET.width, -150, false, false));
    panel->runAction(Sequence::create(
        MoveTo::create(0.5f, Vec2(DESIGN_OFFSET.width, 0)), CallFunc::create([this] {
            for (int shape = 1; shape <= 4; ++shape) {
                char name[16];
                std::snprintf(name, sizeof name, "finger_%d", shape);
                if (ui::Widget* button = getUIChildByName(name)) {
                    button->stopAllActions();
                    button->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.25f, 1.05f),
                                                                             ScaleTo::create(0.5f, 0.95f),
                                                                             ScaleTo::create(0.25f, 1.0f))));
                }
            }
        })));
}

// Does nothing when the listeners are already there, so calling it twice does not attach a second
// pair.
void GameLayer::listenForTaps() {
    if (m_tapShield.get()) return;
    // Before every other listener: right after a view change a second tap of a double tap
    // lands on whatever now lies under the finger; it is taken here and goes nowhere.
    EventListenerTouchOneByOne* shield = m_tapShield.create(true);
    // Taking the touch depends only on whether the tagged delay from ignoreTapsBriefly is still
    // running; otherwise the touch passes on to the listeners behind.
    shield->onTouchBegan = [this](Touch*, Event*) { return getActionByTag(kTapShieldTag) != nullptr; };
    m_tapShield.attachAtFixedPriority(-1);
    // After every other listener: a tap that nothing else took is a tap on the empty desk.
    EventListenerTouchOneByOne* desk = m_deskTap.create(false);
    desk->onTouchBegan = [this](Touch*, Event*) { return isHandViewWithoutShapes(); };
    // The view is checked again when the finger lifts, because it may have changed since the touch
    // began. A finger that moved further than kDeskTapSlop was a drag and not a tap.
    desk->onTouchEnded = [this](Touch* touch, Event*) {
        if (touch->getStartLocation().distance(touch->getLocation()) <= kDeskTapSlop &&
            isHandViewWithoutShapes())
            bringShapePanelBack();
    };
    m_deskTap.attachAtFixedPriority(1);
}

void GameLayer::stopListeningForTaps() {
    m_tapShield.discard();
    m_deskTap.discard();
}

// The delay does nothing by itself: its being there is the signal the tap shield looks for.
// Stopping the old one first restarts the time, so two view changes in a row are covered in full
// from the second one on.
void GameLayer::ignoreTapsBriefly() {
    stopActionByTag(kTapShieldTag);
    Action* shield = DelayTime::create(kTapShieldTime);
    shield->setTag(kTapShieldTag);
    runAction(shield);
}

// The decorate layer needs its own check because the palm stays visible underneath it. An open
// question also counts, so a tap beside the dialog does not bring the shapes in behind it.
bool GameLayer::isHandViewWithoutShapes() const {
    return m_bShapePanelHidden && m_pPalm && m_pPalm->isVisible() &&
           !(m_pDecorateLayer && m_pDecorateLayer->isVisible()) && !isQuestionOpen();
}

void GameLayer::bringShapePanelBack() {
    Node* panel = shapePanel();
    if (!panel) return;
    // Cleared at once, so a further tap on the desk while the panel is still sliding does not
    // start the slide again.
    m_bShapePanelHidden = false;
    panel->setVisible(true);
    KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
    slideShapePanelIn();
}

// Takes back what onEnter set up and saves. After a confirmed reset the save does nothing, because
// m_bDiscarded is set by then.
void GameLayer::onExit() {
    stopListeningForTaps();
    StudioLayer::onExit();
    NotificationCenter::getInstance()->removeObserver(this, "event_come_to_background");
    // Home, the photo screen, a reset: the makeover as it is now is kept.
    saveIfChanged();
    // The photo screen shows the hand from a canvas of its own; this screen's biggest pictures
    // (the backgrounds, the hand and the close-up's finger) wait for it to come back.
    m_covered.letGo({getBackground(), m_pWorkspace ? m_pWorkspace->getBackground() : nullptr,
                     m_pWorkspace ? m_pWorkspace->getFinger() : nullptr,
                     m_pPalm ? m_pPalm->getHand() : nullptr});
    kids::KDAdBridge::getInstance()->removeAd(kids::KDAdBridge::kAdKindBanner);
}

// The nails are copied one after another: finger 1 after delay, finger 3 after delay + 2 *
// kCopyStagger, finger 5 after delay + 4 * kCopyStagger. Each copy is taken when its turn comes,
// not when it is queued, so a change made in between is included.
void GameLayer::copyNailsToPalm(float delay) {
    for (int f = kFingerOne; f <= kFingerFive; ++f) {
        runAction(
            Sequence::create(DelayTime::create(delay + (f - 1) * kCopyStagger), CallFunc::create([this, f] {
                                 if (!m_pPalm || !m_pWorkspace) return;
                                 RenderTexture* copy = m_pWorkspace->copyNailTexture(f);
                                 if (copy) m_pPalm->appNailToPalm(copy, f);
                             })));
    }
}

void GameLayer::fingerShapeSelected(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    KDAudioPlayer::getInstance()->playEffect("ui/select_filtericon2.mp3");
    Node* button = asNode(sender);
    if (!button || !m_pWorkspace) return;
    // Read before anything changes, as this is what undo has to bring back. From shape 0 with
    // length 3, a tap on "finger_3" leads to shape 2 with length 0, and the single step recorded
    // at the end holds (0, 3). m_bChoosingShape keeps nailLengthChange from recording the slider's
    // jump as a step of its own.
    const std::pair<int, int> before(m_pWorkspace->getShapeIndex(), m_pWorkspace->getLengthIndex());
    // Showing the slider sets the length back to 0; shape and length are one step then.
    m_bChoosingShape = true;
    m_pWorkspace->changeNailShape(button->getTag());
    copyNailsToPalm(0);
    if (m_pSlider) m_pSlider->show(this);
    m_bChoosingShape = false;
    recordNailPictures(before);
}

void GameLayer::setNailPictures(int shape, int length) {
    if (!m_pWorkspace) return;
    m_pWorkspace->changeNailShape(shape);
    m_pWorkspace->changeNailLength(length);
}

void GameLayer::recordNailPictures(const std::pair<int, int>& before) {
    if (!m_pHistory || !m_pWorkspace) return;
    const std::pair<int, int> after(m_pWorkspace->getShapeIndex(), m_pWorkspace->getLengthIndex());
    if (after == before) return;
    // One step serves both directions by swapping. After a change from (0, 3) to (2, 0) it keeps
    // (0, 3); the first run puts that on and keeps (2, 0), the next run does the reverse. The
    // present pair must be read before setNailPictures overwrites it. The step changes the
    // workspace only; undo and redo copy the result to the palm.
    m_pHistory->pushHand(std::make_unique<FunctionStep>([this, kept = before]() mutable {
        const std::pair<int, int> now(m_pWorkspace->getShapeIndex(), m_pWorkspace->getLengthIndex());
        setNailPictures(kept.first, kept.second);
        kept = now;
    }));
}

// The slider's listener, called for a length the player sets and also when fingerShapeSelected
// shows the slider. The copies to the palm are queued in both cases.
void GameLayer::nailLengthChange(int length) {
    if (m_pWorkspace) {
        const std::pair<int, int> before(m_pWorkspace->getShapeIndex(), m_pWorkspace->getLengthIndex());
        m_pWorkspace->changeNailLength(length);
        if (!m_bChoosingShape) recordNailPictures(before);
    }
    copyNailsToPalm(0);
    // The first length ends the choosing: the shape buttons stop pulsing and the bubbles over the
    // nails appear. The flag is saved with the makeover, so this happens once for each makeover
    // and not again when it is continued.
    if (!m_bLengthChosen) {
        m_bLengthChosen = true;
        if (Node* panel = shapePanel()) {
            panel->stopAllActions();
            for (Node* child : panel->getChildren()) child->stopAllActions();
            for (int shape = 1; shape <= 4; ++shape) {
                char name[16];
                std::snprintf(name, sizeof name, "finger_%d", shape);
                if (ui::Widget* button = getUIChildByName(name)) {
                    button->stopAllActions();
                    // A pulse can be stopped anywhere between 0.95 and 1.05, so the button is put
                    // back to its true size.
                    button->setScale(1.0f);
                }
            }
        }
        showTips();
    }
    logDebug("nailLengthChange,%d", length);
}

void GameLayer::showTips() {
    KDAudioPlayer::getInstance()->playEffect("update_v11/Choose a nail.mp3");
    for (int f = kFingerOne; f <= kFingerFive; ++f) {
        ToeTipNode* tip = ToeTipNode::create();
        if (!tip) continue;
        tip->setTag(kTipTag);
        tip->setPosition(getTipsPositionByName(f));
        tip->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f))));
        m_pTipsLayer->addChild(tip, 100);
        // Kept by finger number so that onFingerSelect can take off just the bubble of the nail
        // that was tapped.
        m_mapTips[f] = tip;
    }
}

Vec2 GameLayer::getTipsPositionByName(int finger) const {
    static const float kPlaces[5][2] = {
        {94.5f, 387.5f}, {201.5f, 682.5f}, {317.5f, 720.5f}, {416.5f, 687.5f}, {533.5f, 572.5f}};
    // The table starts with finger 1, so finger 2 reads row 1, (201.5, 682.5). Any number outside
    // the five gives (0, 0) and does not read past the table.
    if (finger < kFingerOne || finger > kFingerFive) return Vec2(0, 0);
    return CFVec2(kPlaces[finger - 1][0], kPlaces[finger - 1][1], false, true);
}

void GameLayer::onFingerSelect(int finger) {
    // The palm stays visible in the jewellery view, so its nails can still report taps there; they
    // must not open the close-up.
    if (m_pDecorateLayer && m_pDecorateLayer->isVisible()) return;
    if (s_bFirstFinger) {
        s_bFirstFinger = false;
        KDAudioPlayer::getInstance()->playEffect("update_v11/Choose your polish color.mp3");
    }
    setPalmVisiable(false);
    auto it = m_mapTips.find(finger);
    if (it != m_mapTips.end() && it->second && it->second->getParent() == m_pTipsLayer) {
        it->second->removeFromParent();
    }
    if (m_pWorkspace) m_pWorkspace->showFinger(finger);
    // setPalmVisiable already refreshed the buttons, but at that point the workspace still had the
    // previous finger as its current one. Without this second call the buttons would show what can
    // be undone on that other nail.
    refreshUndoButtons();
    KDAudioPlayer::getInstance()->playEffect("ui/select_itemicon.mp3");
}

// The one switch between hand and close-up. Palm and workspace are always set to opposite
// visibility, and isCloseUp, isHandViewWithoutShapes and onEnter rely on that.
void GameLayer::setPalmVisiable(bool visible) {
    ignoreTapsBriefly();
    if (m_pPalm) m_pPalm->setVisible(visible);
    if (m_pWorkspace) m_pWorkspace->setVisible(!visible);
    if (m_pStudioRoot) m_pStudioRoot->setVisible(visible);
    if (m_pTipsLayer) m_pTipsLayer->setVisible(visible);
    if (!visible) {
        setBackground("bg/bg_gelnail.jpg");
        // Coming back to the hand does not show the panel again; m_bShapePanelHidden makes a tap
        // on the empty desk do so.
        if (Node* panel = shapePanel()) panel->setVisible(false);
        m_bShapePanelHidden = true;
        if (Node* slider = getChildByTag(kSliderTag)) slider->removeFromParentAndCleanup(true);
        KDAudioPlayer::getInstance()->playBackGroundMusic("bg/the-switch.mp3");
    } else {
        setBackground("bg/bg_select.jpg");
        copyNailsToPalm(kReturnCopyDelay);
        kids::KDAdBridge::getInstance()->removeAd(kids::KDAdBridge::kAdKindBanner);
        KDAudioPlayer::getInstance()->playBackGroundMusic("bg/piano-bar.mp3");
    }
    // Comes last because the place of the buttons depends on the workspace's visibility, which was
    // set above.
    placeUndoButtons();
}

bool GameLayer::isCloseUp() const { return m_pWorkspace && m_pWorkspace->isVisible(); }

bool GameLayer::isDecorating() const { return m_pDecorateLayer && m_pDecorateLayer->isVisible(); }

void GameLayer::placeUndoButtons() {
    if (!m_pUndoButtons) return;
    const bool closeUp = isCloseUp();
    m_pUndoButtons->place(undoPlace(closeUp), redoPlace(closeUp));
    refreshUndoButtons();
}

void GameLayer::refreshUndoButtons() {
    if (!m_pUndoButtons) return;
    // Fingers 1 to 5 have a line of steps each, and 0 is asked for outside the close-up. In the
    // close-up the buttons therefore follow the nail on screen, and undo and redo pass the same
    // number.
    const int line = isCloseUp() && m_pWorkspace ? m_pWorkspace->getCurrentFinger() : 0;
    m_pUndoButtons->setAvailable(m_pHistory && m_pHistory->canUndo(line),
                                 m_pHistory && m_pHistory->canRedo(line));
}

// Copies all five at once, without the stagger of copyNailsToPalm, so that the hand shows the
// result of an undo, a redo or a restore right away.
void GameLayer::copyNailsToPalmNow() {
    if (!m_pPalm || !m_pWorkspace) return;
    for (int f = kFingerOne; f <= kFingerFive; ++f) {
        if (RenderTexture* copy = m_pWorkspace->copyNailTexture(f)) m_pPalm->appNailToPalm(copy, f);
    }
}

void GameLayer::undo() {
    if (!m_pHistory || !m_pWorkspace) return;
    // Copies of an apply to all still on their way would land over the undone nails.
    m_pWorkspace->finishPendingApply();
    const bool closeUp = isCloseUp();
    // With nothing to take back there is no sound and no copying. In the close-up the palm is
    // hidden and gets its copies when setPalmVisiable shows it again.
    if (!m_pHistory->undo(closeUp ? m_pWorkspace->getCurrentFinger() : 0)) return;
    KDAudioPlayer::getInstance()->playEffect("ui/button_previous.mp3");
    if (!closeUp) copyNailsToPalmNow();
}

void GameLayer::redo() {
    if (!m_pHistory || !m_pWorkspace) return;
    m_pWorkspace->finishPendingApply();
    const bool closeUp = isCloseUp();
    if (!m_pHistory->redo(closeUp ? m_pWorkspace->getCurrentFinger() : 0)) return;
    KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
    if (!closeUp) copyNailsToPalmNow();
}

// The time counts from the first unsaved change and is not restarted by later ones, so someone who
// keeps on painting is still saved at regular intervals.
void GameLayer::update(float dt) {
    if (m_pHistory) m_pHistory->update();
    MakeoverStore::getInstance()->reportErrors();
    if (!m_pHistory || m_pHistory->changes() == m_uSavedChanges) {
        m_fUnsavedFor = 0;
        return;
    }
    // Saved soon after a change, so a crash or a flat battery loses only the last seconds.
    m_fUnsavedFor += dt;
    // In the middle of a stroke saveIfChanged refuses and the time stays past the limit, so it is
    // tried again every frame until the stroke is done.
    if (m_fUnsavedFor >= kAutosaveDelay) saveIfChanged();
}

// The canvas size of the first nail is handed to the store, because restoreMakeover writes the
// saved pixels straight into canvases of that size. When there is no nail or nothing could be
// loaded it returns false and the screen stays as it was.
bool GameLayer::resumeSaved() {
    NailNode* nail = m_pWorkspace ? m_pWorkspace->getNail(kFingerOne) : nullptr;
    if (!nail) return false;
    RenderTexture* canvas = nail->getPolishNode()->getCanvas();
    SavedMakeover saved;
    if (!MakeoverStore::getInstance()->load(canvas->getPixelsWide(), canvas->getPixelsHigh(), saved))
        return false;
    restoreMakeover(saved);
    return true;
}

void GameLayer::saveIfChanged() {
    if (m_bDiscarded || !m_pHistory || !m_pWorkspace || m_pHistory->changes() == m_uSavedChanges) return;
    // Never half a stroke, nor nails with apply-to-all copies still on their way.
    if (m_pHistory->strokeActive() || m_pWorkspace->hasPendingApply()) return;
    // The counter is compared for being different, not larger: with 7 saved and 9 now, the
    // makeover is written and 9 is remembered. Without this line update() would save again each
    // time the delay had passed.
    m_uSavedChanges = m_pHistory->changes();
    m_fUnsavedFor = 0;
    MakeoverStore::getInstance()->save(captureMakeover());
}

// Reads the makeover from the live nodes. Copies of an apply to all that are still on their way
// are finished first, so the pixels read below are the final ones.
SavedMakeover GameLayer::captureMakeover() {
    SavedMakeover m;
    if (!m_pWorkspace) return m;
    m_pWorkspace->finishPendingApply();
    m.shape = m_pWorkspace->getShapeIndex();
    m.length = m_pWorkspace->getLengthIndex();
    m.lengthChosen = m_bLengthChosen;
    m.view = isCloseUp() ? "closeup" : isDecorating() ? "decorate" : "hand";
    m.ring = m_iRing;
    m.bracelet = m_iBracelet;
    for (int f = kFingerOne; f <= kFingerFive; ++f) {
        NailNode* nail = m_pWorkspace->getNail(f);
        if (!nail) continue;
        SavedNail& saved = m.nails[size_t(f - 1)];
        const CanvasRegion polish = CanvasRegion::readWhole(nail->getPolishNode()->getCanvas());
        const CanvasRegion sticker = CanvasRegion::readWhole(nail->geStrikerNode()->getCanvas());
        // One width and height is stored for the whole makeover and overwritten by each nail, so
        // the polish and sticker canvases of all five nails have to be the same size.
        m.width = polish.rect().w;
        m.height = polish.rect().h;
        saved.polish = polish.pixels();
        saved.sticker = sticker.pixels();
        // A decoration is saved by its number in the catalogue and not by its file name, so the
        // number is looked up by comparing paths. One whose picture is not in the catalogue is
        // left out of the save.
        for (const DecoState& d : captureDecos(nail)) {
            for (int n = 0; n < ItemCatalogue::kDecoCount; ++n) {
                if (d.file != ItemCatalogue::picturePath(ItemCatalogue::kDeco, n)) continue;
                saved.decos.push_back(
                    {n, d.position.x, d.position.y, d.rotation, d.scaleX, d.scaleY, d.zOrder});
                break;
            }
        }
    }
    return m;
}

// Puts a saved makeover on the nails without recording any steps. It always ends in the hand view;
// the saved view name is not used here.
void GameLayer::restoreMakeover(const SavedMakeover& m) {
    if (!m_pWorkspace) return;
    // Set directly and not through the slider, so nailLengthChange does not run and neither the
    // bubbles nor the spoken hint start.
    setNailPictures(m.shape, m.length);
    for (int f = kFingerOne; f <= kFingerFive; ++f) {
        NailNode* nail = m_pWorkspace->getNail(f);
        if (!nail) continue;
        const SavedNail& saved = m.nails[size_t(f - 1)];
        // Overwrites the whole canvas, which needs the saved size to match it; resumeSaved asks
        // the store for exactly that size.
        nail->getPolishNode()->getCanvas()->writePixels(0, 0, m.width, m.height, saved.polish.data());
        nail->geStrikerNode()->getCanvas()->writePixels(0, 0, m.width, m.height, saved.sticker.data());
        std::vector<DecoState> decos;
        for (const SavedDeco& d : saved.decos) {
            DecoState s;
            s.file = ItemCatalogue::picturePath(ItemCatalogue::kDeco, d.picture);
            s.position = Vec2(d.x, d.y);
            s.rotation = d.rotation;
            s.scaleX = d.scaleX;
            s.scaleY = d.scaleY;
            s.zOrder = d.zOrder;
            decos.push_back(s);
        }
        restoreDecos(nail, decos);
        nail->disable();
    }
    putOnJewellery("ring", m.ring);
    putOnJewellery("bracelet", m.bracelet);
    // A continued makeover is past choosing: no pulsing shape panel, no bubbles.
    if (m.lengthChosen) {
        m_bLengthChosen = true;
        if (Node* panel = shapePanel()) panel->setVisible(false);
        m_bShapePanelHidden = true;
    }
    setPalmVisiable(true);
    // setPalmVisiable has just queued copies that arrive only after a delay; these make the hand
    // right from the start.
    copyNailsToPalmNow();
    if (m_pHistory) {
        // Steps from before the restore would bring back nails that are no longer there. Taking
        // over the counter afterwards keeps the autosave from writing the makeover that was just
        // read.
        m_pHistory->clear();
        m_uSavedChanges = m_pHistory->changes();
    }
}

// Builds the jewellery view once and leaves it hidden. If its layout cannot be loaded
// m_pDecorateLayer becomes null, and the code that shows or asks about the view checks for that.
void GameLayer::initDecorateData() {
    m_pDecorateLayer = Layer::create();
    m_pDecorateWidget = ui::LayoutReader::widgetFromJsonFile(kDecorateFile);
    if (!m_pDecorateWidget) {
        log("StudioLayer::initWithFile failed by file : %s", kDecorateFile);
        m_pDecorateLayer = nullptr;
        return;
    }
    m_pDecorateLayer->addChild(m_pDecorateWidget, 200);
    m_pDecorateLayer->setVisible(false);
    addChild(m_pDecorateLayer, 200);

    for (const char* name : {"public_btn_hand", "public_btn_more", "public_btn_next", "ring", "bracelet"}) {
        if (ui::Widget* button = dynamic_cast<ui::Widget*>(ui::seekWidgetByName(m_pDecorateWidget, name))) {
            button->addTouchEventListener(
                [this](Ref* sender, ui::TouchEventType type) { onDecorateBtnClicked(sender, type); });
            // onDecorateBtnClicked decides by name what a button does, so the node has to carry
            // the name it was searched by.
            button->setName(name);
        }
    }
    pavoFramework::hideMoreGamesButtonWithoutPage(ui::seekWidgetByName(m_pDecorateWidget, "public_btn_more"));
    // The layout's own panel stays hidden; the DecoSelectLayer made below takes its place, with
    // the decorate_main picture as its background.
    if (Node* main = ui::seekWidgetByName(m_pDecorateWidget, "decorate_main")) main->setVisible(false);

    m_pDecoPanel = DecoSelectLayer::create(Size(130, 600));
    if (m_pDecoPanel) {
        m_pDecoPanel->setBackground("config/studio_ui/decorate/decorate_main.png");
        m_pDecoPanel->setPosition(Vec2(-3, 227));
        m_pDecoPanel->m_fSelectCallback = [this](const std::string& category, int position) {
            onItemClick(category, position);
        };
        m_pDecorateLayer->addChild(m_pDecoPanel, 200);
    }
}

void GameLayer::onUIButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    Node* node = asNode(sender);
    if (!node) return;
    if (node->getName() == "public_btn_more") {
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        CFSystemFunction().showMoreGame();
    } else if (node->getName() == "public_btn_ring") {
        if (!m_pDecorateLayer) return;
        KDAudioPlayer::getInstance()->playEffect("ui/button_next.mp3");
        ignoreTapsBriefly();
        if (m_pStudioRoot) m_pStudioRoot->setVisible(false);
        // The palm is left visible and the workspace hidden, so isCloseUp() is false here and undo
        // works on the hand's steps, which include the jewellery.
        m_pDecorateLayer->setVisible(true);
        m_pTipsLayer->setVisible(false);
        setBackground("bg/bg_make.jpg");
        placeUndoButtons();
    }
}

void GameLayer::onDecorateBtnClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    ui::Button* button = dynamic_cast<ui::Button*>(sender);
    Node* node = asNode(sender);
    if (!node) return;
    if (button) setButtonFuncDisableAutoEnable(button);
    const std::string& name = node->getName();
    if (name == "public_btn_hand") {
        KDAudioPlayer::getInstance()->playEffect("ui/button_previous.mp3");
        ignoreTapsBriefly();
        if (m_pStudioRoot) m_pStudioRoot->setVisible(true);
        m_pDecorateLayer->setVisible(false);
        m_pTipsLayer->setVisible(true);
        setBackground("bg/bg_select.jpg");
        placeUndoButtons();
    } else if (name == "public_btn_more") {
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        CFSystemFunction().showMoreGame();
    } else if (name == "public_btn_next") {
        KDAudioPlayer::getInstance()->playEffect("ui/button_next.mp3");
        // Only the palm is drawn into the picture. The copied nails, the ring and the bracelet
        // belong to it and come along, while buttons, bubbles and background stay out.
        RenderTexture* canvas =
            RenderTexture::create(static_cast<int>(SCREEN_SIZE.width), static_cast<int>(SCREEN_SIZE.height));
        if (!canvas || !m_pPalm) return;
        // Drawn now, so the picture is complete before the next screen takes it.
        canvas->drawNow({m_pPalm});
        if (ShareLayer* share = ShareLayer::create(canvas)) {
            // Pushed and not replaced, so this layer stays alive underneath: its onExit saves the
            // makeover and its onEnter runs when the photo screen closes.
            if (Scene* scene = share->createScene()) Director::getInstance()->pushScene(scene);
        }
    } else if (name == "ring" && m_pDecoPanel) {
        m_pDecoPanel->refreshData(m_pDecoPanel->initTypeIcon("ring", 15));
    } else if (name == "bracelet" && m_pDecoPanel) {
        m_pDecoPanel->refreshData(m_pDecoPanel->initTypeIcon("bracelet", 10));
    }
}

void GameLayer::onItemClick(const std::string& category, int position) {
    KDAudioPlayer::getInstance()->playEffect("ui/select_itemicon.mp3");
    // Remembered before the change, because putOnJewellery overwrites both fields.
    const int ring = m_iRing, bracelet = m_iBracelet;
    putOnJewellery(category, position);
    recordJewellery(ring, bracelet);
}

int GameLayer::getJewellery(const std::string& category) const {
    if (category == "ring") return m_iRing;
    if (category == "bracelet") return m_iBracelet;
    return 0;
}

void GameLayer::recordJewellery(int ringBefore, int braceletBefore) {
    // Choosing the item that is already worn changes nothing, so it leaves no empty step to undo.
    if (!m_pHistory || (ringBefore == m_iRing && braceletBefore == m_iBracelet)) return;
    m_pHistory->pushHand(
        std::make_unique<FunctionStep>([this, ring = ringBefore, bracelet = braceletBefore]() mutable {
            // Works as a swap like the step for shape and length: what is worn now is read first,
            // then the kept pair is put on and the worn one kept for the next run. Both pieces are
            // in one step, so a reset that removes ring and bracelet comes back with one undo.
            const int nowRing = m_iRing, nowBracelet = m_iBracelet;
            putOnJewellery("ring", ring);
            putOnJewellery("bracelet", bracelet);
            ring = nowRing;
            bracelet = nowBracelet;
        }));
}

// Position 0 means nothing worn and positions from 1 on are pictures, whose files are numbered
// from 0: ring 3 is "gelnail/ring/2.png". This records no step, which is why the history steps and
// restoreMakeover can call it; onItemClick and the reset do the recording themselves.
void GameLayer::putOnJewellery(const std::string& category, int position) {
    if (!m_pPalm) return;
    Vec2 place;
    if (category == "ring") {
        place = CFVec2(324, 411, false, true);
    } else if (category == "bracelet") {
        place = CFVec2(371, 75, false, true);
    } else {
        return;
    }
    // The old piece is found by its category name and removed first, so at most one ring and one
    // bracelet are worn. The field is set to 0 with it and gets the new position only once the
    // picture has loaded, so what is saved is what can be seen.
    m_pPalm->removeChildByName(category, true);
    (category == "ring" ? m_iRing : m_iBracelet) = 0;
    if (position < 1) return;
    char file[64];
    std::snprintf(file, sizeof file, "gelnail/%s/%d.png", category.c_str(), position - 1);
    if (Sprite* item = Sprite::create(file)) {
        item->setPosition(place);
        item->setName(category);
        m_pPalm->addChild(item, 100);
        (category == "ring" ? m_iRing : m_iBracelet) = position;
    }
}

// If a picture cannot be loaded the item keeps the one it has.
void GameLayer::setSoundItemPictures(bool soundOn) {
    if (!m_pSoundItem) return;
    const char* file = soundOn ? kSoundOn : kSoundOff;
    if (Sprite* normal = Sprite::create(file)) m_pSoundItem->setNormalImage(normal);
    if (Sprite* pressed = greyCopy(file)) m_pSoundItem->setSelectedImage(pressed);
}

void GameLayer::foldMenuCallBack(Ref* sender) {
    Node* node = asNode(sender);
    if (!node) return;
    switch (node->getTag()) {
    case kResetItemTag:
        KDAudioPlayer::getInstance()->playEffect("ui/reset.mp3");
        showDialog("reset", "Are you sure you want to reset and start over? ");
        break;
    case kHomeItemTag:
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        if (!hasDialog("back")) showDialog("home", "Are you sure you want to return to the HOME page?");
        break;
    case kGrownUpsItemTag:
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        if (GrownUpsLayer* corner = GrownUpsLayer::create()) {
            if (Scene* scene = corner->createScene()) Director::getInstance()->pushScene(scene);
        }
        break;
    case kSoundItemTag: {
        kids::KDGameControllerBase* controller = kids::KDGameControllerBase::getInstance();
        controller->setSoundState(!controller->getSoundState());
        // Reads the state back from the controller, so the picture shows the setting that is
        // really in force.
        setSoundItemPictures(controller->getSoundState());
        break;
    }
    default:
        break;
    }
}

// Looks for the dialog among the direct children and not by name, so one question of any kind
// blocks the next.
bool GameLayer::isQuestionOpen() const {
    for (Node* child : getChildren()) {
        if (dynamic_cast<kids::KDDialog*>(child)) return true;
    }
    return false;
}

void GameLayer::showDialog(const std::string& name, const std::string& text) {
    // One question at a time: a double tap on reset (or any second request while a question is
    // open or closing) must not stack a second dialog the child would have to answer again.
    if (isQuestionOpen()) return;
    kids::KDDialog* dialog = kids::KDDialog::show(this, text, "Yes", "Cancel", kDialogZOrder);
    if (!dialog) return;
    // The name is what onPositiveClicked goes by, so each name used with showDialog needs its
    // branch there.
    dialog->setName(name);
    dialog->setDelegate(this);
}

// Asks before leaving. It returns false when a question is already open, in which case no second
// one is shown.
bool GameLayer::onKeyReleased() {
    KDAudioPlayer::getInstance()->playEffect("ui/button_previous.mp3");
    if (isQuestionOpen()) return false;
    showDialog("back", "Are you sure you want to go back? Your current progress will be lost. ");
    return true;
}

void GameLayer::onNegativeClicked(Node*) {}

void GameLayer::onPositiveClicked(Node* dialog) {
    if (!dialog) return;
    const std::string& name = dialog->getName();
    if (name == "apply") {
        if (m_pWorkspace) m_pWorkspace->applyToAll();
    } else if (name == "back" || name == "home") {
        Director::getInstance()->popScene();
    } else if (name == "reset") {
        // How much a reset clears depends on the view: the finger in the close-up, both pieces of
        // jewellery in the jewellery view, and the whole makeover in the hand view. For the last
        // one the new layer is made first, so if that fails the present makeover and its save are
        // left alone.
        if (m_pPalm && !m_pPalm->isVisible()) {
            if (m_pWorkspace) m_pWorkspace->resetFinger();
        } else if (m_pDecorateLayer && m_pDecorateLayer->isVisible()) {
            const int ring = m_iRing, bracelet = m_iBracelet;
            putOnJewellery("bracelet", 0);
            putOnJewellery("ring", 0);
            recordJewellery(ring, bracelet);
        } else if (GameLayer* fresh = GameLayer::create()) {
            // Everything starts over, the saved makeover too.
            m_bDiscarded = true;
            // The flag above must be set before the scene is replaced: this layer's onExit calls
            // saveIfChanged, which would otherwise write the old makeover back into the store just
            // cleared.
            MakeoverStore::getInstance()->clear();
            if (Scene* scene = fresh->createScene()) Director::getInstance()->replaceScene(scene);
        }
    }
}
