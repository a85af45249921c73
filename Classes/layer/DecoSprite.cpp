#include "layer/DecoSprite.h"

#include "Depends/extend/KDAudioPlayer.h"
#include "layer/DecoEditor.h"
#include "layer/NailNode.h"

// The sound of a gem taken off a nail.
const char* const DecoSprite::kRemoveSound = "ui/deco_remove.mp3";

const stage::Rect DecoSprite::kCollisionRect(60, 50, 20, 20);

void DecoHanlder::init(kids::KDTargetRectSprite* sprite, NailNode* nail) {
    sprite->setKDTargetRectSpriteDelegate(this);
    m_pNail = nail;
}

void DecoHanlder::onItemClicked(kids::KDSprite* sprite) {
    DecoEditor* editor = DecoEditor::getInstance();
    if (editor->isTargetEditing(sprite)) {
        editor->clear();
    } else {
        editor->setTarget(sprite);
    }
}

void DecoHanlder::onItemDidEndedInNoneOfTarget(kids::KDTargetRectSprite* sprite) {
    // A handler is only ever bound to a decoration (DecoSprite::initHandler). The gem leaves
    // the nail at once but fades out on screen, with a sound, so the child sees where it went;
    // the handle leaves with it rather than fade around a gem that is gone.
    if (!m_pNail) return;
    DecoEditor* editor = DecoEditor::getInstance();
    if (editor->isTargetEditing(sprite)) editor->clear();
    m_pNail->fadeOutDecoSprite(static_cast<DecoSprite*>(sprite));
    KDAudioPlayer::getInstance()->playEffect(DecoSprite::kRemoveSound);
}

DecoSprite* DecoSprite::create(const std::string& file) {
    auto* deco = new DecoSprite();
    return stage::finishCreate(deco, deco->initWithDecoFile(file));
}

bool DecoSprite::initWithDecoFile(const std::string& file) {
    if (!KDSprite::initWithFile(file)) return false;
    m_strFile = file;
    setTouchable(true);
    setTouchEndHandleType(kids::kTouchEndNone);
    return true;
}

void DecoSprite::initHandler(NailNode* nail) { m_handler.init(this, nail); }

DecoSprite* DecoSprite::copy() {
    DecoSprite* twin = DecoSprite::create(m_strFile);
    if (!twin) return nullptr;
    twin->setScaleX(getScaleX());
    twin->setScaleY(getScaleY());
    twin->setRotation(getRotation());
    twin->setLocalZOrder(getLocalZOrder());
    twin->setPosition(getPosition());
    // The same hit area as the original: without it the drop test would use the copy's
    // bottom-left corner, and a tap near that corner would take the copy off its nail.
    twin->setCollisionRect(getCollisionRect());
    twin->addTargetRect(getParent());
    return twin;
}
