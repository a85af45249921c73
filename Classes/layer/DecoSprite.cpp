#include "layer/DecoSprite.h"

#include "layer/DecoEditor.h"
#include "layer/NailNode.h"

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
    // A handler is only ever bound to a decoration (DecoSprite::initHandler). The sprite may
    // be released here; the touch dispatch holds it until this report has returned.
    if (m_pNail) m_pNail->removeDecoSprite(static_cast<DecoSprite*>(sprite));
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
    twin->addTargetRect(getParent());
    return twin;
}
