// The decoration editor: one rotate handle for the whole game, hung onto the selected
// decoration just outside the bottom-right corner of its picture. The selection is the handle's parent;
// no parent means nothing is selected.
#ifndef GLIMMERLY_DECO_EDITOR_H
#define GLIMMERLY_DECO_EDITOR_H

#include "layer/DecoControlSprite.h"

class DecoEditor {
public:
    static constexpr const char* kHandlePicture = "gelnail/rotate.png";

    // Created on the first call; lives until the process ends.
    static DecoEditor* getInstance();

    bool isTargetEditing(stage::Node* sprite) const;
    // Moves the handle onto `sprite`, drawn at its natural size on screen.
    void setTarget(stage::Node* sprite);
    // Takes the handle off its decoration, if it is on one.
    void clear();
    // The handle, or null when its picture could not be loaded.
    DecoControlSprite* getHandle() const { return m_pHandle.get(); }

    virtual ~DecoEditor();

protected:
    DecoEditor();

private:
    static DecoEditor* __instance;
    stage::RefPtr<DecoControlSprite> m_pHandle;
};

#endif
