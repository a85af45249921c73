#include "framework/LayerBase.h"

#include "Depends/extend/KDGameControllerBase.h"
#include "Depends/extend/KDKeyboardDispatcher.h"

namespace {
// Shared by every screen: the dialog belongs to the scene graph and removes itself; this only
// remembers it so a second back key closes it instead of opening another.
kids::KDDialog* s_pBackKeyDialog = nullptr;

constexpr const char* kBackMessage =
    " Are you sure you want to return to the main menu? Your current progress will be lost. ";
}  // namespace

kids::KDDialog* LayerBase::getBackKeyDialog() { return s_pBackKeyDialog; }

LayerBase* LayerBase::create() {
    LayerBase* layer = new LayerBase();
    return stage::finishCreate(layer, layer->init());
}

bool LayerBase::init() { return stage::Layer::init(); }

void LayerBase::onEnter() {
    kids::KDKeyboardDispatcher::getInstance()->addDelegate(this);
    stage::Layer::onEnter();
}

void LayerBase::onExit() {
    kids::KDKeyboardDispatcher::getInstance()->removeDelegate(this);
    // A dialog leaving with its screen never reports its dismissal (its actions stop), and it
    // may be destroyed with the screen; forget it here rather than keep a dangling pointer.
    if (s_pBackKeyDialog && s_pBackKeyDialog->getParent() == this) s_pBackKeyDialog = nullptr;
    stage::Layer::onExit();
}

bool LayerBase::onKeyReleased() {
    stage::logDebug("********* LayerBase::onKeyReleased() *********");
    if (!s_pBackKeyDialog) {
        stage::logDebug("********* LayerBase::onKeyReleased()::create *********");
        kids::KDDialog* dialog = kids::KDDialog::show(this, kBackMessage, "YES", "NO", kBackDialogZOrder);
        if (dialog) {
            s_pBackKeyDialog = dialog;
            dialog->setTag(kBackDialogTag);
            dialog->setDelegate(this);
        }
    } else if (s_pBackKeyDialog->getTag() != kBackDialogClosingTag) {
        stage::logDebug("********* LayerBase::onKeyReleased()->dismiss *********");
        s_pBackKeyDialog->dismiss();
        s_pBackKeyDialog->setTag(kBackDialogClosingTag);
    }
    return false;
}

void LayerBase::onPositiveClicked(stage::Node* dialog) {
    const int tag = dialog ? dialog->getTag() : kBackDialogClosingTag;
    stage::logDebug("___________LayerBase::onPositiveClicked %d", tag);
    if (tag == kBackDialogTag && kids::KDGameControllerBase::m_fEnterHomeScene) {
        kids::KDGameControllerBase::m_fEnterHomeScene();
    }
}

void LayerBase::onNegativeClicked(stage::Node*) {}

void LayerBase::onDialogDismiss() { s_pBackKeyDialog = nullptr; }

void LayerBase::setButtonFuncDisableAutoEnable(stage::ui::Button* button) {
    if (!button) return;
    button->setEnabled(false);
    // The button is held by the action, so it can leave its parent meanwhile without harm.
    stage::RefPtr<stage::ui::Button> held(button);
    runAction(stage::Sequence::create(stage::DelayTime::create(kDebounceTime),
                                      stage::CallFunc::create([held] { held->setEnabled(true); })));
}
