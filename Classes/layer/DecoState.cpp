/*
 * Turns a nail's decorations into plain values and builds them again from those values. Capturing
 * reads each decoration that hangs on the nail; restoring removes the current ones and adopts a
 * new one for each state, in list order. Decorations are thus never reused, and pointers to the
 * old ones must not be kept across a restore.
 */
#include "layer/DecoState.h"

#include "layer/DecoEditor.h"
#include "layer/DecoSprite.h"
#include "layer/NailNode.h"

bool DecoState::operator==(const DecoState& o) const {
    return file == o.file && position.x == o.position.x && position.y == o.position.y &&
           rotation == o.rotation && scaleX == o.scaleX && scaleY == o.scaleY && zOrder == o.zOrder;
}

std::vector<DecoState> captureDecos(const NailNode* nail) {
    std::vector<DecoState> states;
    if (!nail) return states;
    for (const stage::RefPtr<DecoSprite>& deco : nail->getDecoSprites()) {
        if (!deco || deco->getParent() != nail) continue;
        DecoState s;
        s.file = deco->getFile();
        s.position = deco->getPosition();
        s.rotation = deco->getRotation();
        s.scaleX = deco->getScaleX();
        s.scaleY = deco->getScaleY();
        s.zOrder = deco->getLocalZOrder();
        states.push_back(s);
    }
    return states;
}

DecoSprite* adoptDecoration(NailNode* nail, const std::string& file) {
    if (!nail) return nullptr;
    DecoSprite* deco = DecoSprite::create(file);
    if (!deco) return nullptr;
    deco->initHandler(nail);
    deco->setCollisionRect(DecoSprite::kCollisionRect);
    nail->addDecoSprite(deco);
    return deco;
}

void restoreDecos(NailNode* nail, const std::vector<DecoState>& states) {
    if (!nail) return;
    // The handle hangs on a decoration that is about to go.
    DecoEditor::getInstance()->clear();
    // Adopting a decoration switches painting off; an undo in the middle of painting must not.
    const bool painting = nail->getPolishNode()->isEnabled();
    // A copy of the list, holding its own references: removal changes the nail's list during the
    // walk, and each decoration must outlive its removal call.
    const std::vector<stage::RefPtr<DecoSprite>> old = nail->getDecoSprites();
    for (const stage::RefPtr<DecoSprite>& deco : old) nail->removeDecoSprite(deco.get());
    for (const DecoState& s : states) {
        DecoSprite* deco = adoptDecoration(nail, s.file);
        if (!deco) continue;
        // While the child paints, gems take no touches (a stroke may start on one).
        deco->setTouchable(!painting);
        // Set after adoption, because the nail gives a new decoration a place of its own, which
        // the saved one has to override.
        deco->setScaleX(s.scaleX);
        deco->setScaleY(s.scaleY);
        deco->setRotation(s.rotation);
        deco->setPosition(s.position);
        nail->reorderChild(deco, s.zOrder);
    }
    // Comes last, since each adoption in the loop would switch painting off again.
    if (painting) nail->getPolishNode()->enable();
}
