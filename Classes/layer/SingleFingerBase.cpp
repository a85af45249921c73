/*
 * Runs the workspace in which the nail of one finger is polished and decorated. A category button
 * sets up the swatches, the item panel and the colour wheel; taps, drags and wheel turns then
 * change the current nail, with stickers, decorations and resets going through recordNail so that
 * a history can note them. What the wheel controls is not stored separately: it follows from which
 * swatch is visible and from the panel's current category. Results leave through the single-apply
 * and apply-all listeners.
 */
#include "layer/SingleFingerBase.h"

#include <algorithm>

#include "CFSystemFunction.h"
#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDRefValue.h"
#include "framework/DisplayMetrics.h"
#include "framework/PlatformPages.h"
#include "layer/DecoEditor.h"
#include "layer/DecoSprite.h"
#include "layer/DecoState.h"
#include "layer/ItemCatalogue.h"
#include "layer/MakeoverHistory.h"
#include "layer/NailNode.h"
#include "layer/NailSnapshot.h"
#include "layer/SelectLayer.h"
#include "layer/UIRotateScrollPan.h"
#include "stage/base/log.h"
#include "stage/scene/actions.h"
#include "stage/scene/render_texture.h"
#include "stage/scene/sprite.h"
#include "stage/ui/layout_reader.h"

using pavoFramework::CFVec2;
using pavoFramework::SCREEN_SIZE;
using stage::Vec2;

namespace {
const char* const kBackground = "bg/bg_make.jpg";
const char* const kFinger = "gelnail/finger.png";
const char* const kFirstNail = "gelnail/nail/0.png";
const char* const kPolish1Frame = "gelnail/color_ld/nail_1.png";
const char* const kPolish2Frame = "gelnail/color_ld/nail_2.png";
const char* const kPanHolder = "gelnail/color_ld/color_bg.png";
const char* const kArrows = "gelnail/color_ld/arrows.png";
const char* const kPanEntries = "gelnail/color_ld/nail_polish2/%d.png";
const char* const kCategoryList = "nail_polish";

const char* const kSoundCategory = "ui/select_filtericon1.mp3";
const char* const kSoundHand = "ui/button_previous.mp3";
const char* const kSoundCommon = "ui/button_common1.mp3";
const char* const kSoundItem = "ui/select_itemicon.mp3";
const char* const kSoundPan = "ui/Gears Winding1.mp3";

// Finger ids run from 1 to 5 and are the keys of m_mapNails. applyToAll counts its delays from id
// 1, so it depends on this start value.
constexpr int kFirstFinger = 1;
constexpr int kLastFinger = 5;
const Vec2 kSwatchPlace(321, 179);
const Vec2 kSwatchFramePlace(320.5f, 221.5f);
const Vec2 kArrowsPlace(442, 220);
const Vec2 kPanelPlace(0, 107);
constexpr float kPanelHeight = 160;
// Apply-to-all copies waiting for their turn.
constexpr int kApplyActionTag = 4468;

void playEffect(const char* file) { KDAudioPlayer::getInstance()->playEffect(file); }

// A picture the workspace cannot do without (its visibility carries state); an empty sprite
// stands in when the file is missing, so the rest of the workspace keeps working.
stage::Sprite* spriteOrEmpty(const std::string& file) {
    if (stage::Sprite* s = stage::Sprite::create(file)) return s;
    stage::log("SingleFingerBase: %s missing, using an empty picture", file.c_str());
    return stage::Sprite::create();
}
}  // namespace

SingleFingerBase* SingleFingerBase::create() {
    auto* workspace = new SingleFingerBase();
    return stage::finishCreate(workspace, workspace->init());
}

SingleFingerBase::~SingleFingerBase() {
    // The panel is held beyond this workspace only by its own references; it must not call
    // back into a workspace that is gone.
    if (m_pItemPanel) {
        m_pItemPanel->m_fSelectCallback = nullptr;
        m_pItemPanel->setDragCallback(nullptr);
    }
}

// The resting place of the wheel's holder. moveOutPan derives its off-screen place from it, so
// moving this point moves both ends of the slide.
Vec2 SingleFingerBase::panInPlace() { return CFVec2(-48, 554, false, true); }

// Fails without the layout or the item panel; a missing background, finger or nail picture is
// tolerated. The layout has to be loaded first, because getUIChildByName searches in it and finds
// nothing before that.
bool SingleFingerBase::init() {
    if (!Layer::init()) return false;

    m_pLayout = stage::ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    if (!m_pLayout) return false;

    m_pBackground = stage::Sprite::create(kBackground);
    if (m_pBackground) {
        m_pBackground->setPosition(Vec2(SCREEN_SIZE.width / 2, SCREEN_SIZE.height / 2));
        addChild(m_pBackground, 0);
    }

    if (stage::Node* settings = getUIChildByName("public_btn_settings")) settings->setVisible(false);
    addChild(m_pLayout, 200);

    if (stage::Sprite* finger = stage::Sprite::create(kFinger)) {
        m_pFinger = finger;
        finger->setPosition(CFVec2(320, 251, false, true));
        addChild(finger, 100);
    }

    // The nails all lie at the same place, and showFinger later makes one of them visible. A nail
    // that cannot be created leaves a gap in the map, for which getNail returns null, so users of
    // a nail have to check for it.
    for (int f = kFirstFinger; f <= kLastFinger; ++f) {
        NailNode* nail = NailNode::create(kFirstNail);
        if (!nail) {
            stage::log("SingleFingerBase: no nail for finger %d (%s)", f, kFirstNail);
            continue;
        }
        nail->setPosition(CFVec2(320, 600, false, true));
        m_mapNails[f] = nail;
        addChild(nail, 100);
    }

    m_pDesk = getUIChildByName("desk");
    if (m_pDesk) m_pDesk->setVisible(false);

    for (const char* name : {"nail_polish1", "nail_polish2", "sticker", "deco", "public_btn_apply",
                             "public_btn_hand", "public_btn_more"}) {
        bindNailButton(name);
    }
    pavoFramework::hideMoreGamesButtonWithoutPage(getUIChildByName("public_btn_more"));

    // The frames sit at a fixed place of the workspace; it is converted into the swatch's own
    // space while the workspace is still at the origin.
    const std::string firstSwatch = ItemCatalogue::iconPath(ItemCatalogue::kPolish, 0);
    m_pPolish1Swatch = spriteOrEmpty(firstSwatch);
    m_pPolish1Swatch->setPosition(kSwatchPlace);
    addChild(m_pPolish1Swatch, 100);
    // Both swatches start hidden, which together with an absent panel means that no category is
    // chosen.
    m_pPolish1Swatch->setVisible(false);
    m_pPolish1Frame = stage::Sprite::create(kPolish1Frame);
    if (m_pPolish1Frame) {
        m_pPolish1Frame->setPosition(m_pPolish1Swatch->convertToNodeSpace(kSwatchFramePlace));
        m_pPolish1Swatch->addChild(m_pPolish1Frame);
    }

    m_pPolish2Swatch = spriteOrEmpty(firstSwatch);
    m_pPolish2Swatch->setPosition(kSwatchPlace);
    addChild(m_pPolish2Swatch, 100);
    m_pPolish2Swatch->setVisible(false);
    m_pPolish2Frame = stage::Sprite::create(kPolish2Frame);
    if (m_pPolish2Frame) {
        m_pPolish2Frame->setPosition(m_pPolish2Swatch->convertToNodeSpace(kSwatchFramePlace));
        m_pPolish2Swatch->addChild(m_pPolish2Frame);
    }

    // The panel is created here but gets its parent in addPanel, so isPanelOnScreen stays false
    // until stickers or decorations are chosen.
    m_pItemPanel = SelectLayer::create(stage::Size(SCREEN_SIZE.width, kPanelHeight));
    if (!m_pItemPanel) return false;
    m_pItemPanel->setPosition(kPanelPlace);
    m_pItemPanel->m_fSelectCallback = [this](const std::string& category, int position) {
        onItemClick(category, position);
    };
    m_pItemPanel->setDragCallback(
        [this](const std::string& category, int position, kids::KDGridView::DragPhase phase,
               const Vec2& location) { onItemDrag(category, position, phase, location); });

    m_pPanHolder = spriteOrEmpty(kPanHolder);
    m_pPanHolder->setPosition(panInPlace());
    addChild(m_pPanHolder, 200);
    resetRotateScrollPan();
    // The arrows do not carry kPanTag, so they stay on the holder when resetRotateScrollPan
    // replaces the wheel.
    if (stage::Sprite* arrows = stage::Sprite::create(kArrows)) {
        arrows->setPosition(kArrowsPlace);
        m_pPanHolder->addChild(arrows);
    }
    return true;
}

void SingleFingerBase::onEnter() {
    stage::Layer::onEnter();
    // Not claiming: this only notices a touch on the nail that nothing else will answer.
    auto* listener = m_nailTouch.create(false);
    listener->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
        NailNode* nail = currentNail();
        if (isVisibleInTree() && nail && isInNoCategory() &&
            nail->getDropRect().containsPoint(touch->getLocation()))
            askForACategory();
        return false;
    };
    m_nailTouch.attach(this);
}

void SingleFingerBase::onExit() {
    // onEnter makes a new listener each time, so the old one has to go here; otherwise a workspace
    // that has left the scene could still answer touches.
    m_nailTouch.discard();
    stage::Layer::onExit();
}

// The swatches are read without a null check. This works because init makes them with
// spriteOrEmpty, even when their picture is missing.
bool SingleFingerBase::isInNoCategory() const {
    return !m_pPolish1Swatch->isVisible() && !m_pPolish2Swatch->isVisible() && !isPanelOnScreen();
}

// Points the player to the category buttons. They bounce at every call, while the voice is held
// back for kChooseVoicePause after it was last started.
void SingleFingerBase::askForACategory() {
    for (const char* name : {"nail_polish1", "nail_polish2", "sticker", "deco"}) {
        stage::Node* button = getUIChildByName(name);
        if (!button) continue;
        // A repeated tap can arrive in the middle of a bounce, say at scale 1.1. Stopping the old
        // action and returning to 1 makes the new bounce start from the normal size.
        button->stopActionByTag(kBounceTag);
        button->setScale(1.0f);
        stage::Action* bounce =
            stage::Sequence::create(stage::ScaleTo::create(0.12f, 1.2f), stage::ScaleTo::create(0.15f, 1.0f));
        bounce->setTag(kBounceTag);
        button->runAction(bounce);
    }
    // The delay below does nothing when it ends; it serves as a timer, and as long as it runs
    // under this tag the voice is not played again.
    if (getActionByTag(kVoicePauseTag)) return;
    playEffect(kChooseVoice);
    stage::Action* pause = stage::DelayTime::create(kChooseVoicePause);
    pause->setTag(kVoicePauseTag);
    runAction(pause);
}

NailNode* SingleFingerBase::getNail(int finger) const {
    auto it = m_mapNails.find(finger);
    return it == m_mapNails.end() ? nullptr : it->second;
}

stage::Node* SingleFingerBase::getUIChildByName(const std::string& name) const {
    if (!m_pLayout) return nullptr;
    return stage::ui::seekWidgetByName(m_pLayout, name);
}

void SingleFingerBase::bindNailButton(const std::string& name) {
    stage::Node* node = getUIChildByName(name);
    if (!node) return;
    // onUIButtonClicked tells the buttons apart by their node name, so the name has to be the one
    // looked up here.
    node->setName(name);
    if (auto* widget = dynamic_cast<stage::ui::Widget*>(node)) {
        widget->addTouchEventListener(
            [this](stage::Ref* sender, stage::ui::TouchEventType type) { onUIButtonClicked(sender, type); });
    }
}

bool SingleFingerBase::isPanelOnScreen() const { return m_pItemPanel && m_pItemPanel->getParent(); }

void SingleFingerBase::removePanel() {
    // Kept as it is (no clean-up): the same panel comes back with its grid intact.
    if (isPanelOnScreen()) m_pItemPanel->removeFromParentAndCleanup(false);
    // A gem being dragged out of the panel goes with it: its touch will not be reported again.
    if (m_pDragGhost) m_pDragGhost->removeFromParent();
    m_pDragGhost = nullptr;
}

// The check for a parent makes repeated calls harmless, for instance when the player goes from
// stickers straight to decorations.
void SingleFingerBase::addPanel() {
    if (m_pItemPanel && !m_pItemPanel->getParent()) addChild(m_pItemPanel, 200);
}

void SingleFingerBase::hideSwatches() {
    m_pPolish1Swatch->setVisible(false);
    m_pPolish2Swatch->setVisible(false);
}

// Sets the gems of all nails, not just those of the visible one. Turning touch off also clears the
// shared DecoEditor.
void SingleFingerBase::setDecorationsTouchable(bool touchable) {
    // While the child paints, a stroke that starts on a gem must paint, not drag the gem off.
    if (!touchable) DecoEditor::getInstance()->clear();
    for (auto& [id, nail] : m_mapNails) {
        for (const stage::RefPtr<DecoSprite>& deco : nail->getDecoSprites()) deco->setTouchable(touchable);
    }
}

// Switches to another finger and leaves the workspace with no category chosen: swatches hidden,
// panel removed, wheel sent out. If the finger has no nail, all nails end up hidden.
void SingleFingerBase::showFinger(int finger) {
    m_iCurrentFinger = finger;
    setDecorationsTouchable(true);
    for (auto& [id, nail] : m_mapNails) {
        if (id == finger) {
            nail->setVisible(true);
            nail->disable();
        } else {
            nail->setVisible(false);
        }
    }
    if (m_pDesk) m_pDesk->setVisible(false);
    hideSwatches();
    removePanel();
    moveOutPan();
    // The category list sweeps past the player on every new finger.
    if (auto* list = dynamic_cast<stage::ui::ListView*>(getUIChildByName(kCategoryList))) {
        // The jump to the bottom gives the scroll that follows the whole list to travel.
        list->jumpToBottom();
        list->scrollToTop(kCategoryScrollTime, true);
    }
}

// Callers need not care whether a history is set: without one the change simply runs at once.
// `parts` has to name what the change touches, as it is all the history is told about it besides
// the finger and the change itself.
void SingleFingerBase::recordNail(unsigned parts, const std::function<void()>& change) {
    if (m_pHistory) {
        m_pHistory->recordNail(m_iCurrentFinger, parts, change);
    } else {
        change();
    }
}

// Clears the current nail as one recorded change covering all its parts. The finger stays the
// same, but the player has to choose a category again.
void SingleFingerBase::resetFinger() {
    if (NailNode* nail = currentNail()) recordNail(NailPart::kAll, [nail] { nail->reset(); });
    if (m_pDesk) m_pDesk->setVisible(false);
    hideSwatches();
    removePanel();
    moveOutPan();
}

void SingleFingerBase::applyNailPictures() {
    // Pictures are numbered shape by shape. If kPicturesPerShape were 5, shape 2 with length 3
    // would be picture 2 * 5 + 3 = 13. The length index has to stay below kPicturesPerShape, or it
    // would run into the pictures of the next shape.
    const int number = m_iShapeIndex * kPicturesPerShape + m_iLengthIndex;
    // Shape and length belong to the whole hand, so all nails change together, each with the gloss
    // picture of the same number.
    for (auto& [id, nail] : m_mapNails) {
        nail->setShapFile(ItemCatalogue::nailPath(number));
        nail->setHighLightFile(ItemCatalogue::nailGlossPath(number));
    }
}

void SingleFingerBase::changeNailShape(int shape) {
    // Choosing the same shape again would only load the same two pictures for every nail.
    if (shape == m_iShapeIndex) return;
    m_iShapeIndex = shape;
    applyNailPictures();
}

void SingleFingerBase::changeNailLength(int length) {
    if (length == m_iLengthIndex) return;
    m_iLengthIndex = length;
    applyNailPictures();
}

stage::RenderTexture* SingleFingerBase::copyNailTexture(int finger) {
    NailNode* nail = getNail(finger);
    return nail ? nail->copyShowTexture() : nullptr;
}

void SingleFingerBase::onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<stage::Node*>(sender);
    if (!node) return;
    const std::string name = node->getName();
    NailNode* nail = currentNail();

    if (name == ItemCatalogue::kPolish || name == ItemCatalogue::kFlash) {
        const bool flash = name == ItemCatalogue::kFlash;
        setDecorationsTouchable(false);
        if (m_pDesk) m_pDesk->setVisible(false);
        // One swatch is shown and the other hidden; usePanColour reads this later to decide which
        // kind of polish the wheel picks.
        m_pPolish1Swatch->setVisible(!flash);
        m_pPolish2Swatch->setVisible(flash);
        // Nail and swatch both start with colour 0, the entry at which a rebuilt wheel begins.
        if (nail) nail->setPolishTarget(ItemCatalogue::picturePath(name, 0));
        (flash ? m_pPolish2Swatch : m_pPolish1Swatch)->setTexture(ItemCatalogue::iconPath(name, 0));
        moveInPan();
        removePanel();
        playEffect(kSoundCategory);
    } else if (name == ItemCatalogue::kSticker) {
        setDecorationsTouchable(false);
        if (m_pDesk) m_pDesk->setVisible(true);
        // The swatches have to be hidden for stickers: while one is visible,
        // PanRotateChangeCallback takes a turn of the wheel as a polish colour and not as a
        // sticker page.
        hideSwatches();
        m_pItemPanel->refreshData(m_pItemPanel->initTypeIcon(ItemCatalogue::kSticker, kStickerPatterns, 0));
        // The user object holds the colour page on show, here the page 0 just loaded. onItemClick
        // needs it to work out which sticker was tapped.
        m_pItemPanel->setUserObject(kids::KDInteger::create(0));
        moveInPan();
        addPanel();
        playEffect(kSoundCategory);
    } else if (name == ItemCatalogue::kDeco) {
        setDecorationsTouchable(true);
        playEffect(kSoundCategory);
        if (m_pDesk) m_pDesk->setVisible(true);
        hideSwatches();
        m_pItemPanel->refreshData(m_pItemPanel->initTypeIcon(ItemCatalogue::kDeco, kDecorations, 0));
        addPanel();
        if (nail) nail->disable();
        // Decorations have no colour pages, so the wheel is not needed here.
        moveOutPan();
    } else if (name == "public_btn_hand") {
        playEffect(kSoundHand);
        applySingle(m_iCurrentFinger);
    } else if (name == "public_btn_apply") {
        playEffect(kSoundCommon);
        // The question is raised when another nail has work that the copy would affect. In that
        // case nothing is copied here; otherwise the copying starts straight away.
        if (m_fApplyAllQuestion && otherNailsHaveWork()) {
            m_fApplyAllQuestion();
        } else {
            applyToAll();
        }
    } else if (name == "public_btn_more") {
        playEffect(kSoundCommon);
        CFSystemFunction().showMoreGame();
    }
}

void SingleFingerBase::moveInPan() {
    // A slide asked for while another runs is dropped, not queued.
    if (m_pPanHolder->getActionByTag(kPanMoveTag)) return;
    resetRotateScrollPan();
    auto* slide = stage::Sequence::create(stage::MoveTo::create(kPanSlideTime, panInPlace()),
                                          stage::CallFunc::create([] {}));
    slide->setTag(kPanMoveTag);
    m_pPanHolder->runAction(slide);
}

// Uses the same tag as moveInPan, so one slide at a time runs on the holder, whichever its
// direction. The target lies one screen width to the left of the resting place.
void SingleFingerBase::moveOutPan() {
    if (m_pPanHolder->getActionByTag(kPanMoveTag)) return;
    auto* slide = stage::MoveTo::create(kPanSlideTime, panInPlace() - Vec2(SCREEN_SIZE.width, 0));
    slide->setTag(kPanMoveTag);
    m_pPanHolder->runAction(slide);
}

void SingleFingerBase::resetRotateScrollPan() {
    // Every slide-in starts the wheel again at entry 0, matching the polish targets with
    // index 0 that the polish buttons set.
    m_pPanHolder->removeChildByTag(kPanTag, true);
    UIRotateScrollPan* pan =
        UIRotateScrollPan::create(kPanEntries, kPanRadius, kPanStep, 0, ItemCatalogue::kColorCount - 1);
    // Without a wheel the holder just stays empty; lockPanAfterItemClick allows for that.
    if (!pan) return;
    const stage::Size holder = m_pPanHolder->getContentSize();
    pan->setPosition(Vec2(holder.width / 2, holder.height / 2));
    pan->setMarkerDegree(0);
    pan->setTag(kPanTag);
    // Two reports are needed: this one comes while entries go past the marker, the settle report
    // below gives the entry the wheel stops at.
    pan->setRotateEventCallBack(
        [this](stage::Ref* sender, int index) { PanRotateChangeCallback(sender, index); });
    pan->setSettleEventCallBack([this](stage::Ref*, int index) { usePanColour(index); });
    // The whole drawn dial turns the wheel, not only the ring of colours.
    pan->setTouchRadius(kPanTouchRadius);
    m_pPanHolder->addChild(pan);
}

// Gives the nail's brush and the visible swatch the same colour index. With no swatch visible it
// does nothing, so a wheel that settles while stickers are shown leaves the polish alone.
void SingleFingerBase::usePanColour(int index) {
    NailNode* nail = currentNail();
    if (m_pPolish1Swatch->isVisible()) {
        if (nail) nail->setPolishTarget(ItemCatalogue::picturePath(ItemCatalogue::kPolish, index));
        m_pPolish1Swatch->setTexture(ItemCatalogue::iconPath(ItemCatalogue::kPolish, index));
    } else if (m_pPolish2Swatch->isVisible()) {
        if (nail) nail->setPolishTarget(ItemCatalogue::picturePath(ItemCatalogue::kFlash, index));
        m_pPolish2Swatch->setTexture(ItemCatalogue::iconPath(ItemCatalogue::kFlash, index));
    }
}

void SingleFingerBase::PanRotateChangeCallback(stage::Ref* sender, int index) {
    // While the wheel turns, the colours going past the marker are only passing by: bottle and
    // brush keep the chosen colour and both take the one the wheel comes to rest on
    // (usePanColour), so what is painted is always what the bottle shows.
    auto* pan = dynamic_cast<UIRotateScrollPan*>(sender);
    // On a run from entry 0 to 3, entries 1 and 2 are reported while the wheel is turning and
    // leave the polish unchanged. A sender that is not a wheel counts as not turning, so its index
    // is used at once.
    const bool passing = pan && pan->isTurning();
    if (m_pPolish1Swatch->isVisible() || m_pPolish2Swatch->isVisible()) {
        if (!passing) usePanColour(index);
    } else if (m_pItemPanel->getCurrentType() == ItemCatalogue::kSticker) {
        // Only a sticker panel has colour pages. A wheel still coasting after a switch to the
        // decorations must not refill the decoration panel with "pages" of decorations.
        m_pItemPanel->onColorChange(index);
        // Has to follow each page change, or a tap would pick the sticker at the same position of
        // the previous page.
        m_pItemPanel->setUserObject(kids::KDInteger::create(index));
    }
    playEffect(kSoundPan);
}

void SingleFingerBase::onItemClick(const std::string& category, int position) {
    NailNode* nail = currentNail();
    if (category == ItemCatalogue::kSticker) {
        auto* page = dynamic_cast<kids::KDInteger*>(m_pItemPanel->getUserObject());
        // Without a stored page the first one is assumed.
        const int colour = page ? page->getValue() : 0;
        // Sticker pictures are numbered page by page. If kStickerPatterns were 10, position 3 on
        // colour page 2 would be picture 2 * 10 + 3 = 23.
        const std::string sticker =
            ItemCatalogue::picturePath(category, colour * kStickerPatterns + position);
        if (nail) recordNail(NailPart::kSticker, [nail, sticker] { nail->setStickeTarget(sticker); });
        playEffect(kSoundItem);
    } else if (category == ItemCatalogue::kDeco) {
        if (nail) recordNail(NailPart::kDecos, [this, position] { placeDecoration(position); });
        playEffect(kSoundItem);
    }
    lockPanAfterItemClick();
}

// Adds a decoration to the current nail and makes it the editor's target; the result is null if
// none could be made. Both callers, the tap and the drag, check for a nail first and call this
// inside recordNail, so that the history covers the addition.
DecoSprite* SingleFingerBase::placeDecoration(int position) {
    NailNode* nail = currentNail();
    DecoSprite* deco = adoptDecoration(nail, ItemCatalogue::picturePath(ItemCatalogue::kDeco, position));
    if (deco) DecoEditor::getInstance()->setTarget(deco);
    return deco;
}

// Follows one drag by means of a ghost picture: Began creates it, Moved carries it along, and any
// other phase removes it and decides whether a gem is placed.
void SingleFingerBase::onItemDrag(const std::string& category, int position,
                                  kids::KDGridView::DragPhase phase, const Vec2& location) {
    using Phase = kids::KDGridView::DragPhase;
    if (phase == Phase::Began) {
        // Clears away a ghost left by an earlier drag whose end was not reported.
        if (m_pDragGhost) m_pDragGhost->removeFromParent();
        m_pDragGhost = nullptr;
        // Stickers cannot be dragged. As no ghost is made for them, the later phases of such a
        // drag stop at the check below.
        if (category != ItemCatalogue::kDeco) return;
        m_pDragGhost = stage::Sprite::create(ItemCatalogue::picturePath(category, position));
        if (!m_pDragGhost) return;
        m_pDragGhost->setOpacity(kDragGhostOpacity);
        addChild(m_pDragGhost.get(), kDragGhostZOrder);
    }
    // Also ends a drag whose ghost was taken away by removePanel while the finger was still down.
    if (!m_pDragGhost) return;
    // Began comes through here as well, so the ghost lies under the finger from the first moment.
    m_pDragGhost->setPosition(convertToNodeSpace(location));
    if (phase == Phase::Began || phase == Phase::Moved) return;

    NailNode* nail = currentNail();
    // The gem stays where it is let go if its hit area lies on the visible nail, as a placed
    // gem's would; anywhere else (and on a cancel) it is not added.
    const stage::Rect hit(m_pDragGhost->convertToWorldSpace(DecoSprite::kCollisionRect.origin),
                          DecoSprite::kCollisionRect.size);
    const bool onNail = phase == Phase::Ended && nail && nail->getDropRect().intersectsRect(hit);
    // Comes after the hit area is worked out, because that conversion needs the ghost's place in
    // the workspace.
    m_pDragGhost->removeFromParent();
    m_pDragGhost = nullptr;
    if (!onNail) return;
    // Placing and moving the gem form a single change, so the history receives them as one step
    // and not as two.
    recordNail(NailPart::kDecos, [this, nail, position, location] {
        if (DecoSprite* deco = placeDecoration(position))
            deco->setPosition(nail->convertToNodeSpace(location));
    });
    playEffect(kSoundItem);
    lockPanAfterItemClick();
}

void SingleFingerBase::lockPanAfterItemClick() {
    // A tap on the panel often grazes the wheel; the wheel ignores touches until shortly after
    // the last tap.
    auto* pan = dynamic_cast<UIRotateScrollPan*>(m_pPanHolder->getChildByTag(kPanTag));
    if (!pan) return;
    pan->setScrollable(false);
    // Each tap starts the wait afresh. If kPanLockTime were 1 second, taps at 0 and 0.6 would free
    // the wheel at 1.6. The tag is used here for an action of the workspace, apart from its use
    // for the wheel as a child of the holder.
    stopActionByTag(kPanTag);
    // The unlock step looks the wheel up again through its holder, since resetRotateScrollPan may
    // have replaced the present one before the wait is over.
    stage::Sprite* holder = m_pPanHolder;
    auto* unlock = stage::Sequence::create(
        stage::DelayTime::create(kPanLockTime), stage::CallFunc::create([holder] {
            if (auto* p = dynamic_cast<UIRotateScrollPan*>(holder->getChildByTag(kPanTag)))
                p->setScrollable(true);
        }));
    unlock->setTag(kPanTag);
    runAction(unlock);
}

// Carries out at once the copies that applyToAll has spread over time, so that the caller finds no
// nail still waiting for its turn.
void SingleFingerBase::finishPendingApply() {
    if (!m_vPendingApply.empty()) {
        // The delayed actions have to be stopped first, or each of them would copy once more after
        // the copy made below.
        stopAllActionsByTag(kApplyActionTag);
        const std::vector<std::pair<int, int>> pending = std::move(m_vPendingApply);
        m_vPendingApply.clear();
        // The pairs are worked off in the order they were queued, so if two of them share a
        // target, the later request is applied last.
        for (const auto& [from, to] : pending) {
            NailNode* source = getNail(from);
            NailNode* target = getNail(to);
            if (source && target) source->applyToOther(target);
        }
    }
    // Runs even when the queue is empty, because a nail may have copies of its own pending.
    for (auto& [id, nail] : m_mapNails) nail->finishPendingCopies();
}

void SingleFingerBase::applySingle(int finger) {
    DecoEditor::getInstance()->clear();
    // The listener is what takes the player back to the hand, so it runs even without a nail.
    NailNode* nail = getNail(finger);
    stage::RenderTexture* copy = nail ? nail->copyShowTexture() : nullptr;
    // The listener receives null when the finger has no nail or no copy could be made, so it has
    // to allow for that.
    if (m_fSingleApplyListener) m_fSingleApplyListener(copy ? copy->getTexture() : nullptr);
}

// Leaves out the current nail: it is the source of the copy, so its own work is not at stake.
bool SingleFingerBase::otherNailsHaveWork() const {
    for (const auto& [id, nail] : m_mapNails) {
        if (id != m_iCurrentFinger && nail->hasWork()) return true;
    }
    return false;
}

void SingleFingerBase::applyToAll() {
    DecoEditor::getInstance()->clear();
    NailNode* source = currentNail();
    if (source && m_pHistory) {
        // Earlier copies that are still waiting have to land before the new step is recorded;
        // otherwise they would change the nails after the history had taken note of them.
        finishPendingApply();
        m_pHistory->recordApplyAll(m_iCurrentFinger);
    }
    for (auto& [id, nail] : m_mapNails) {
        if (!source || id == m_iCurrentFinger) continue;
        // The delay follows the target's id, not its place among the four.
        NailNode* target = nail;
        const std::pair<int, int> pair(m_iCurrentFinger, id);
        // While a pair is in this list its copy is still due, and finishPendingApply can carry it
        // out early.
        m_vPendingApply.push_back(pair);
        // With finger 2 as the source, nails 1, 3, 4 and 5 wait 0, 2, 3 and 4 times kApplyAllStep.
        // The source's own turn stays empty as a gap.
        auto* copy = stage::Sequence::create(stage::DelayTime::create((id - 1) * kApplyAllStep),
                                             stage::CallFunc::create([this, source, target, pair] {
                                                 auto found = std::find(m_vPendingApply.begin(),
                                                                        m_vPendingApply.end(), pair);
                                                 // The pair is taken off the list as its copy is
                                                 // made, so finishPendingApply will not make the same
                                                 // copy again.
                                                 if (found != m_vPendingApply.end())
                                                     m_vPendingApply.erase(found);
                                                 source->applyToOther(target);
                                             }));
        // The common tag lets finishPendingApply stop all waiting copies with one call.
        copy->setTag(kApplyActionTag);
        runAction(copy);
    }
    // Called straight away, while the copies above are still waiting for their delays. Without a
    // current nail nothing is copied and the listener gets null.
    if (m_fApplyAllListener) m_fApplyAllListener(source ? source->getShowTexture() : nullptr);
}
