#include "framework/HomeLayerBase.h"

#include <cstdlib>

#include "Depends/extend/KDGameControllerBase.h"
#include "framework/DisplayMetrics.h"
#include "framework/PlatformPages.h"

using namespace stage;

namespace {
// Separate from the screen base's back-key dialog: only the home screen asks to exit.
kids::KDDialog* s_pExitDialog = nullptr;
}  // namespace

kids::KDDialog* HomeLayerBase::getExitDialog() { return s_pExitDialog; }

HomeLayerBase::HomeLayerBase() : m_pSystemFunction(new CFSystemFunction()) {}

// A home screen that goes away with its exit question still open takes the question with it;
// the next home screen must be able to ask again, and nobody may reach the freed dialog.
HomeLayerBase::~HomeLayerBase() {
    if (s_pExitDialog && s_pExitDialog->getParent() == this) s_pExitDialog = nullptr;
}

bool HomeLayerBase::initWithStudio(const std::string& layoutPath) {
    if (!LayerBase::init()) return false;
    ui::Widget* root = ui::LayoutReader::widgetFromJsonFile(layoutPath);
    if (!root) {
        log("HomeLayerBase initWithStudio by file: %s failed ", layoutPath.c_str());
        return false;
    }
    m_pStudioRoot = root;
    root->setPosition(pavoFramework::CFVec2(0, 0, false, false));
    addChild(root, 200);

    bindButton(kPlayButton, kHomeTagPlay);
    bindButton(kMoreButton, kHomeTagMore);
    pavoFramework::hideMoreGamesButtonWithoutPage(ui::seekWidgetByName(root, kMoreButton));

    m_pMusicCheckBox = dynamic_cast<ui::CheckBox*>(ui::seekWidgetByName(root, kMusicCheckBox));
    if (m_pMusicCheckBox) {
        m_pMusicCheckBox->setTag(kHomeTagMusic);
        m_pMusicCheckBox->addEventListener([this](Ref* sender, ui::CheckBox::EventType) {
            kids::KDGameControllerBase* controller = kids::KDGameControllerBase::getInstance();
            controller->setSoundState(!controller->getSoundState());
            onUIButtonClicked(sender, ui::TouchEventType::ENDED);
        });
        syncMusicCheckBox();
        m_pMusicCheckBox->setAnchorPoint(Vec2(0.5f, 0.65f));
        // Keep it where the layout put it, as a share of its parent, so it follows the panel.
        m_pMusicCheckBox->setPositionType(ui::Widget::PositionType::PERCENT);
    } else {
        log("HomeLayerBase: the layout %s has no %s", layoutPath.c_str(), kMusicCheckBox);
    }
    syncMusicCheckBox();
    return true;
}

void HomeLayerBase::bindButton(const std::string& name, int tag) {
    ui::Widget* button = dynamic_cast<ui::Widget*>(ui::seekWidgetByName(m_pStudioRoot, name));
    if (!button) return;  // a layout without it leaves it unbound
    button->setTag(tag);
    button->addTouchEventListener(
        [this](Ref* sender, ui::TouchEventType type) { onUIButtonClicked(sender, type); });
}

void HomeLayerBase::syncMusicCheckBox() {
    if (m_pMusicCheckBox) {
        m_pMusicCheckBox->setSelected(!kids::KDGameControllerBase::getInstance()->getSoundState());
    }
}

void HomeLayerBase::onUIButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    Node* node = dynamic_cast<Node*>(sender);
    if (node && node->getTag() == kHomeTagMore) m_pSystemFunction->showMoreGame();
}

bool HomeLayerBase::onKeyReleased() {
    if (!s_pExitDialog) {
        kids::KDDialog* dialog = kids::KDDialog::show(this, " Are you sure you want to exit the game?", "YES",
                                                      "NO", kExitDialogZOrder);
        if (dialog) {
            s_pExitDialog = dialog;
            dialog->setTag(0);
            dialog->setDelegate(this);
        }
    }
    return false;
}

void HomeLayerBase::onNegativeClicked(Node*) { s_pExitDialog = nullptr; }

void HomeLayerBase::onPositiveClicked(Node*) {
    s_pExitDialog = nullptr;
    m_pSystemFunction->endSession();
    Director::getInstance()->end();
    std::exit(0);
}
