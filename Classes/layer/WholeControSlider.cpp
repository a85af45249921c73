/*
 * Turns vertical drags into whole steps. setPiece divides the height and must come before the
 * first drag, since calculatePiece does nothing while the step height is 0. show puts the slider
 * on a parent; onTouchMoved then lets the thumb follow the finger while calculatePiece finds the
 * nearest step and reports a change, and the end of the touch leads to touchEndAjust. Both
 * setvalue and calculatePiece change m_iValue, but only setvalue places the thumb.
 */
#include "layer/WholeControSlider.h"

#include <algorithm>

#include "Depends/extend/KDAudioPlayer.h"
#include "stage/base/log.h"
#include "stage/scene/actions.h"
#include "stage/scene/director.h"
#include "stage/scene/event_dispatcher.h"
#include "stage/scene/event_listener.h"
#include "stage/scene/sprite.h"
#include "stage/scene/touch.h"

namespace {
const char* const kHintName = "hand";
const char* const kHintPicture = "hand.png";
const char* const kStepSound = "ui/select_length.mp3";
}  // namespace

WholeControSlider* WholeControSlider::create(const std::string& track, const std::string& fill,
                                             const std::string& thumb) {
    auto* slider = new WholeControSlider();
    return stage::finishCreate(slider, slider->initWithFiles(track, fill, thumb));
}

bool WholeControSlider::initWithFiles(const std::string& track, const std::string& fill,
                                      const std::string& thumb) {
    if (!Layer::init()) return false;
    m_pTrack = stage::Sprite::create(track);
    m_pFill = stage::Sprite::create(fill);
    m_pThumb = stage::Sprite::create(thumb);
    // Without its pictures the slider has no size to divide into steps.
    if (!m_pTrack || !m_pFill || !m_pThumb) return false;

    const stage::Size size = m_pTrack->getContentSize();
    setContentSize(size);
    setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    m_pTrack->setPosition(stage::Vec2(size.width / 2, size.height / 2));
    addChild(m_pTrack);
    m_pFill->setAnchorPoint(stage::Vec2::ZERO);
    m_pFill->setPosition(stage::Vec2::ZERO);
    addChild(m_pFill);
    // The thumb sits at the bottom until setvalue places it, which show does with step 0.
    m_pThumb->setPosition(stage::Vec2(kThumbX, 0));
    addChild(m_pThumb);
    return true;
}

void WholeControSlider::setPiece(int pieces) {
    if (pieces < 2) {
        // One piece has no step to move between; a single step keeps the arithmetic finite.
        stage::log("WholeControSlider::setPiece(%d): needs at least 2 pieces, using 2", pieces);
        pieces = 2;
    }
    m_iPieceCount = pieces;
    // With a height of 400, five pieces give a step height of 100. The thumb is not moved here;
    // the next setvalue or drag uses the new step height.
    m_fStepHeight = getContentSize().height / (pieces - 1);
}

void WholeControSlider::setvalue(int v) {
    // The listener runs before m_iValue changes, so getValue() inside it still gives the old step;
    // when calculatePiece calls it, getValue() gives the new one.
    if (v != m_iValue && m_fValueListener) m_fValueListener(v);
    m_iValue = v;
    m_pThumb->setPositionY(getContentSize().height - v * m_fStepHeight);
}

void WholeControSlider::show(stage::Node* parent) {
    if (!parent) return;
    // Kept alive while it moves from one parent to the next.
    stage::RefPtr<WholeControSlider> hold(this);
    if (getParent()) removeFromParent();
    parent->addChild(this, kShowZOrder);
    // m_iValue outlives the removal, so a slider last left at another step reports 0 to the
    // listener here.
    setvalue(0);

    // Keeps a repeated show from leaving two hints.
    removeChildByName(kHintName, true);
    stage::Sprite* hint = stage::Sprite::create(kHintPicture);
    if (!hint) return;
    const stage::Size track = m_pTrack->getContentSize();
    hint->setPosition(stage::Vec2(track.width / 2, track.height - hint->getContentSize().height / 2));
    // The two moves are equal and opposite, so each round ends where it began and the hand does
    // not drift.
    hint->runAction(stage::RepeatForever::create(
        stage::Sequence::create(stage::MoveBy::create(kHintTime, stage::Vec2(0, -kHintTravel)),
                                stage::MoveBy::create(kHintTime, stage::Vec2(0, kHintTravel)))));
    addChild(hint, kShowZOrder, std::string(kHintName));
}

void WholeControSlider::onEnter() {
    Layer::onEnter();
    // Not swallowed: the screen under the slider still gets the touch.
    auto* listener = m_touchListener.create(false);
    listener->onTouchBegan = [this](stage::Touch* t, stage::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](stage::Touch* t, stage::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](stage::Touch* t, stage::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](stage::Touch* t, stage::Event* e) { onTouchCancelled(t, e); };
    m_touchListener.attach(this);
}

void WholeControSlider::onExit() {
    // Pairs with the create in onEnter, which makes a new listener each time the slider enters.
    m_touchListener.discard();
    removeChildByName(kHintName, true);
    Layer::onExit();
}

void WholeControSlider::update(float) {}

bool WholeControSlider::onTouchBegan(stage::Touch* touch, stage::Event*) {
    const stage::Rect thumb(m_pThumb->convertToWorldSpace(stage::Vec2::ZERO), m_pThumb->getContentSize());
    // Only a touch on the thumb takes the hint away at once. It also stops a snap still running,
    // and with it the removal queued behind; the end of this touch starts both again.
    if (thumb.containsPoint(touch->getLocation())) {
        removeChildByName(kHintName, true);
        m_pThumb->stopAllActions();
    }
    // Claimed wherever it began, so that its moves and its end come here.
    return true;
}

void WholeControSlider::onTouchMoved(stage::Touch* touch, stage::Event*) {
    const stage::Vec2 p = convertToNodeSpace(touch->getLocation());
    const float height = getContentSize().height;
    // With a height of 400 and a step height of 100, y stays within 100 to 400, which
    // calculatePiece turns into steps 3 to 0.
    const float y = std::min(std::max(p.y, m_fStepHeight), height);
    m_pThumb->setPositionY(y);
    calculatePiece(m_pThumb->getPosition());
}

void WholeControSlider::onTouchEnded(stage::Touch*, stage::Event*) { touchEndAjust(); }

void WholeControSlider::onTouchCancelled(stage::Touch*, stage::Event*) { touchEndAjust(); }

void WholeControSlider::calculatePiece(const stage::Vec2& thumbPosition) {
    if (m_fStepHeight <= 0) return;
    const float height = getContentSize().height;
    // Adding half a step before the cast rounds to the nearest step: with a height of 400 and a
    // step height of 100, y = 260 gives 1.9, so step 1, and y = 240 gives 2.1, so step 2.
    const int v = static_cast<int>((m_fStepHeight / 2 + height - thumbPosition.y) / m_fStepHeight);
    if (v == m_iValue) return;
    m_iValue = v;
    if (m_fValueListener) m_fValueListener(v);
    KDAudioPlayer::getInstance()->playEffect(kStepSound);
}

void WholeControSlider::touchEndAjust() {
    // The step is already settled by the last move, so only the thumb has to catch up: let go at y
    // = 240 in that example, it glides to 200.
    const stage::Vec2 rest(m_pThumb->getPositionX(), getContentSize().height - m_iValue * m_fStepHeight);
    m_pThumb->runAction(
        stage::Sequence::create(stage::MoveTo::create(kSnapTime, rest), stage::CallFunc::create([this] {
                                    // The owner may hold the last reference elsewhere; stay alive through the
                                    // removal.
                                    stage::RefPtr<WholeControSlider> hold(this);
                                    removeFromParent();
                                })));
}
