/*
 * Builds the title screen from its layout file and sends button taps through onUIButtonClicked,
 * which picks the action by tag. Play goes to startMakeover at once and resumes; the new button
 * first shows a dialog, whose answer comes back to onPositiveClicked or onNegativeClicked and is
 * told apart by the dialog's name. onEnter also runs when a screen pushed on top has gone, so it
 * checks again whether a makeover is saved.
 */
#include "layer/HomeLayer.h"

#include "Depends/extend/KDAdBridge.h"
#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDDialog.h"
#include "framework/DisplayMetrics.h"
#include "layer/GalleryLayer.h"
#include "layer/GameLayer.h"
#include "layer/MakeoverStore.h"

using namespace stage;

namespace {
// Kept outside the layer, so a home screen built anew does not greet again.
bool s_bFirstEntry = true;
}

bool HomeLayer::isFirstEntry() { return s_bFirstEntry; }
void HomeLayer::setFirstEntry(bool first) { s_bFirstEntry = first; }

// Null means only that no scene could be made; when the layout fails, the empty scene is still
// returned.
Scene* HomeLayer::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    // A missing layout leaves the scene empty. Without the home screen nothing can be tapped and
    // the game cannot go on, so the run ends with a failure instead of showing an empty screen.
    if (HomeLayer* layer = HomeLayer::create()) {
        scene->addChild(layer);
    } else {
        log("HomeLayer: the home screen cannot be built from %s; the game cannot go on", kLayoutFile);
        Director::getInstance()->end(1);
    }
    return scene;
}

HomeLayer* HomeLayer::create() {
    HomeLayer* layer = new HomeLayer();
    return stage::finishCreate(layer, layer->init());
}

bool HomeLayer::init() {
    if (!initWithStudio(kLayoutFile)) return false;
    bindButton(kGalleryButton, kHomeTagGallery);
    m_pBackground = Sprite::create("bg/bg_home.jpg");
    if (m_pBackground) {
        m_pBackground->setPosition(
            Vec2(pavoFramework::SCREEN_SIZE.width / 2, pavoFramework::SCREEN_SIZE.height / 2));
        addChild(m_pBackground, 0);
    }
    m_pNewButton = ui::Button::create(kNewPicture);
    if (m_pNewButton && m_pStudioRoot) {
        m_pNewButton->setName(kNewButton);
        m_pNewButton->setTag(kNewTag);
        // Beside the play button, lower and smaller: play stays the obvious thing to press.
        m_pNewButton->setPositionType(ui::Widget::PositionType::PERCENT);
        // Fractions of the parent's size, counted from its bottom left: 80% across and 36% up.
        m_pNewButton->setPositionPercent(Vec2(0.8f, 0.36f));
        // Goes through the same handler as the layout's buttons, where kNewTag picks its case.
        m_pNewButton->addTouchEventListener(
            [this](Ref* sender, ui::TouchEventType type) { onUIButtonClicked(sender, type); });
        m_pStudioRoot->addChild(m_pNewButton);
    }
    return true;
}

void HomeLayer::refreshNewButton() {
    if (m_pNewButton) m_pNewButton->setVisible(MakeoverStore::getInstance()->hasSaved());
}

void HomeLayer::startMakeover(bool resume) {
    GameLayer* game = GameLayer::create();
    if (!game) return;
    // Comes before the push, so the saved makeover is asked for before the make screen is entered.
    if (resume) game->resumeSaved();
    if (Scene* scene = game->createScene()) Director::getInstance()->pushScene(scene);
}

void HomeLayer::onNegativeClicked(Node* dialog) {
    // Cancel leaves the saved makeover alone, and the base class does not get the answer to a
    // question it did not ask.
    if (dialog && dialog->getName() == kNewDialog) return;
    HomeLayerBase::onNegativeClicked(dialog);
}

void HomeLayer::onPositiveClicked(Node* dialog) {
    if (dialog && dialog->getName() == kNewDialog) {
        // Cleared before the button is refreshed, which shows it only while something is saved.
        MakeoverStore::getInstance()->clear();
        refreshNewButton();
        startMakeover(false);
        return;
    }
    HomeLayerBase::onPositiveClicked(dialog);
}

void HomeLayer::onEnter() {
    LayerBase::onEnter();
    m_covered.takeBack();
    kids::KDAdBridge::getInstance()->removeAd(kids::KDAdBridge::kAdKindBanner);
    if (s_bFirstEntry) {
        s_bFirstEntry = false;
        m_pSystemFunction->showNewsBlast(NewsBlastModeDefault);
        KDAudioPlayer::getInstance()->playEffect("update_v11/Shimmerly.mp3");
    }
    KDAudioPlayer::getInstance()->playBackGroundMusic("bg/piano-bar.mp3");
    syncMusicCheckBox();
    refreshNewButton();
}

void HomeLayer::onExit() {
    // Counterpart of takeBack in onEnter; only the background is listed, not the layout's own
    // pictures.
    m_covered.letGo({m_pBackground});
    LayerBase::onExit();
}

void HomeLayer::onUIButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    // The base class handles the tap first; the cases below add to it.
    HomeLayerBase::onUIButtonClicked(sender, type);
    Node* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
    case kHomeTagPlay: {
        KDAudioPlayer::getInstance()->playEffect("ui/button_play.mp3");
        startMakeover(true);
        break;
    }
    case kNewTag:
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        // A second tap while the question is open does not stack another dialog on it.
        if (!getChildByName(kNewDialog)) {
            if (kids::KDDialog* dialog =
                    kids::KDDialog::show(this, "Are you sure you want to reset and start over? ", "Yes",
                                         "Cancel", kExitDialogZOrder)) {
                // Without this name the answer would go to the base class, and nothing would be
                // reset here.
                dialog->setName(kNewDialog);
                dialog->setDelegate(this);
            }
        }
        break;
    case kHomeTagGallery:
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        if (GalleryLayer* gallery = GalleryLayer::create()) {
            if (Scene* scene = gallery->createScene()) Director::getInstance()->pushScene(scene);
        }
        break;
    case kHomeTagMusic:
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        break;
    default:
        break;
    }
}
