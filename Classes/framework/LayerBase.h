// The base of every full screen. While it is in the running scene it receives the back key
// (through KDKeyboardDispatcher) and it receives the answers of its confirmation dialogs. Its
// default back key asks whether to return to the main menu; screens override that.
#pragma once

#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDKeyboardDispatcherDelegate.h"
#include "stage.h"

class LayerBase : public stage::Layer,
                  public kids::KDDialogDelegate,
                  public kids::KDKeyboardDispatcherDelegate {
public:
    static LayerBase* create();
    bool init() override;

    // Registers for the back key, then runs the layer's own entry step.
    void onEnter() override;
    // Unregisters, then runs the layer's own exit step.
    void onExit() override;

    void onNegativeClicked(stage::Node* dialog) override;
    void onPositiveClicked(stage::Node* dialog) override;
    void onDialogDismiss() override;
    bool onKeyReleased() override;

    // Debounce: disables the button at once and enables it again after 0.5 s.
    void setButtonFuncDisableAutoEnable(stage::ui::Button* button);

    // The return-to-menu dialog open on any screen, or null.
    static kids::KDDialog* getBackKeyDialog();

    static constexpr int kBackDialogTag = 10000;
    static constexpr int kBackDialogClosingTag = -10;
    static constexpr int kBackDialogZOrder = 9909;
    static constexpr float kDebounceTime = 0.5f;

protected:
    LayerBase() = default;
};
