// The undo and redo buttons of the make screen: a curved arrow back and a curved arrow forward,
// pictures only, greyed (and deaf to taps) when there is nothing to undo or redo. The screen
// places them for each view and says what each does.
#pragma once

#include <functional>

#include "stage/scene/node.h"

namespace stage::ui {
class Button;
}

class UndoRedoButtons : public stage::Node {
public:
    static constexpr const char* kUndoName = "undo_btn";
    static constexpr const char* kRedoName = "redo_btn";
    static constexpr const char* kUndoPicture = "config/studio_ui/public/btn_undo.png";
    static constexpr const char* kUndoGrey = "config/studio_ui/public/btn_undo_off.png";
    static constexpr const char* kRedoPicture = "config/studio_ui/public/btn_redo.png";
    static constexpr const char* kRedoGrey = "config/studio_ui/public/btn_redo_off.png";

    static UndoRedoButtons* create(const std::function<void()>& onUndo, const std::function<void()>& onRedo);
    bool init() override;

    void place(const stage::Vec2& undo, const stage::Vec2& redo);
    void setAvailable(bool undo, bool redo);
    stage::ui::Button* getUndoButton() const { return m_pUndo; }
    stage::ui::Button* getRedoButton() const { return m_pRedo; }

protected:
    UndoRedoButtons() = default;

private:
    stage::ui::Button* makeButton(const char* name, const char* picture, const char* grey,
                                  std::function<void()>* action);
    std::function<void()> m_fUndo, m_fRedo;
    stage::ui::Button* m_pUndo = nullptr;  // child
    stage::ui::Button* m_pRedo = nullptr;  // child
};
