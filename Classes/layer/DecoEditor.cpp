/*
 * Holds one handle sprite and keeps the selection purely in the scene graph: selecting parents the
 * handle to a decoration, and the query compares parents. Without a loaded handle nothing can be
 * selected.
 */
#include "layer/DecoEditor.h"

DecoEditor* DecoEditor::__instance = nullptr;

DecoEditor* DecoEditor::getInstance() {
    if (!__instance) __instance = new DecoEditor();
    return __instance;
}

DecoEditor::DecoEditor() {
    m_pHandle = DecoControlSprite::create(kHandlePicture);
    if (!m_pHandle) stage::log("DecoEditor: no rotate handle, %s did not load.", kHandlePicture);
}

DecoEditor::~DecoEditor() = default;

bool DecoEditor::isTargetEditing(stage::Node* sprite) const {
    return m_pHandle && m_pHandle->getParent() && m_pHandle->getParent() == sprite;
}

void DecoEditor::setTarget(stage::Node* sprite) {
    // Frees the handle for its new parent; a null sprite therefore simply deselects.
    clear();
    if (!m_pHandle || !sprite) return;
    m_pHandle->placeOn(sprite);
    sprite->addChild(m_pHandle.get());
}

void DecoEditor::clear() {
    if (m_pHandle && m_pHandle->getParent()) m_pHandle->removeFromParent();
}
