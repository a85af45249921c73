/*
 * Builds two buttons that run the callbacks given to create, and starts both disabled until
 * setAvailable says otherwise. init fails unless both buttons exist, which is why place and
 * setAvailable use them unchecked.
 */
#include "layer/UndoRedoButtons.h"

#include "stage/ui/widget.h"

UndoRedoButtons* UndoRedoButtons::create(const std::function<void()>& onUndo,
                                         const std::function<void()>& onRedo) {
    auto* buttons = new UndoRedoButtons();
    buttons->m_fUndo = onUndo;
    buttons->m_fRedo = onRedo;
    if (buttons->init()) {
        buttons->autorelease();
        return buttons;
    }
    // init failed before autorelease, so this gives up the only reference held here.
    buttons->release();
    return nullptr;
}

stage::ui::Button* UndoRedoButtons::makeButton(const char* name, const char* picture, const char* grey,
                                               std::function<void()>* action) {
    stage::ui::Button* button = stage::ui::Button::create(picture, "", grey);
    if (!button) return nullptr;
    button->setName(name);
    // The lambda keeps a pointer to the member, not a copy, so the callback is looked up at each
    // tap and this node must outlive the button's use. An empty callback makes the tap do nothing.
    button->addTouchEventListener([action](stage::Ref*, stage::ui::TouchEventType type) {
        if (type == stage::ui::TouchEventType::ENDED && *action) (*action)();
    });
    addChild(button);
    return button;
}

bool UndoRedoButtons::init() {
    if (!Node::init()) return false;
    m_pUndo = makeButton(kUndoName, kUndoPicture, kUndoGrey, &m_fUndo);
    m_pRedo = makeButton(kRedoName, kRedoPicture, kRedoGrey, &m_fRedo);
    if (!m_pUndo || !m_pRedo) return false;
    setAvailable(false, false);
    return true;
}

void UndoRedoButtons::place(const stage::Vec2& undo, const stage::Vec2& redo) {
    m_pUndo->setPosition(undo);
    m_pRedo->setPosition(redo);
}

void UndoRedoButtons::setAvailable(bool undo, bool redo) {
    m_pUndo->setEnabled(undo);
    m_pRedo->setEnabled(redo);
}
