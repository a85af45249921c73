/*
 * Shows the finished hand over a background and answers the buttons around it. savePhoto clears
 * m_bReady, draws this layer into a texture of the device's frame size and passes the picture on
 * to the album; onSaved sets the flag again, and button events are dropped in between. The dialogs
 * share one tag, by which isDialogOpen finds them, and carry a name that tells onPositiveClicked
 * which question was answered.
 */
#include "layer/ShareLayer.h"

#include <cstdio>

#include "CFSystemFunction.h"
#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDSoundMix.h"
#include "framework/DisplayMetrics.h"
#include "layer/GalleryLayer.h"

using namespace stage;
using pavoFramework::SCREEN_SIZE;

namespace {
// Shared by every show screen of the process, so the next screen continues the cycle.
int s_iBackgroundCounter = 0;
kids::KDDialog* s_pLastDialog = nullptr;  // remembered, never read back

// For example, 2 gives "bg/bg_show2.jpg".
std::string backgroundName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "bg/bg_show%d.jpg", n);
    return name;
}
}  // namespace

int ShareLayer::getBackgroundCounter() { return s_iBackgroundCounter; }

ShareLayer* ShareLayer::create(RenderTexture* handCanvas) {
    ShareLayer* layer = new ShareLayer();
    return stage::finishCreate(layer, layer->initWithCanvas(handCanvas));
}

Scene* ShareLayer::createScene() {
    Scene* scene = Scene::create();
    if (scene) scene->addChild(this);
    return scene;
}

// Fails when the layout cannot be loaded. A missing canvas or star effect leaves the screen usable
// without it.
bool ShareLayer::initWithCanvas(RenderTexture* handCanvas) {
    if (!initWithFile(kLayoutFile)) return false;
    // The screen opens on picture 0 whatever the counter holds; the counter takes effect at the
    // first tap on share_btn_bg.
    setBackground(backgroundName(0));
    if (handCanvas) {
        handCanvas->setPosition(Vec2(SCREEN_SIZE.width / 2, SCREEN_SIZE.height / 2));
        addChild(handCanvas, 100);
    }
    bindButtonEvent("share_btn_photo");
    bindButtonEvent("public_btn_hand");
    bindButtonEvent("share_btn_home");
    bindButtonEvent("share_btn_bg");
    // The way to the album appears once there is a photo in it (after a save).
    bindButtonEvent("share_btn_gallery");
    if (ui::Widget* gallery = getUIChildByName("share_btn_gallery")) gallery->setVisible(false);

    // Calm mode leaves the burst of stars (and its sound) out.
    if (kids::KDSoundMix::isCalm()) return true;
    // The sound belongs to the stars: if the effect cannot be loaded, neither is used.
    if (ParticleSystem* stars = ParticleSystem::create("plist/stars.plist")) {
        KDAudioPlayer::getInstance()->playEffect("ui/the stars flash.mp3");
        stars->setAutoRemoveOnFinish(true);
        addChild(stars, 200);
    }
    return true;
}

void ShareLayer::onEnter() {
    LayerBase::onEnter();
    KDAudioPlayer::getInstance()->playBackGroundMusic("bg/smiles.mp3");
}

void ShareLayer::onExit() { LayerBase::onExit(); }

void ShareLayer::onUIButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED || !m_bReady) return;
    ui::Button* button = dynamic_cast<ui::Button*>(sender);
    if (!button) return;
    setButtonFuncDisableAutoEnable(button);
    const std::string& name = button->getName();
    if (name == "share_btn_photo") {
        savePhoto();
    } else if (name == "public_btn_hand") {
        onKeyReleased();
    } else if (name == "share_btn_home") {
        if (isDialogOpen()) return;
        kids::KDDialog* dialog = kids::KDDialog::show(
            this, "Are you sure you want to return to the main menu? Your current progress will be lost. ",
            "Yes", "Cancel", kHomeDialogZOrder);
        if (dialog) {
            dialog->setName("home");
            // The tag lets isDialogOpen find the dialog; the name separates it from the save
            // report, whose answer arrives at the same handler.
            dialog->setTag(kDialogTag);
            dialog->setDelegate(this);
            s_pLastDialog = dialog;
        }
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
    } else if (name == "share_btn_gallery") {
        if (isDialogOpen()) return;
        KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        if (GalleryLayer* gallery = GalleryLayer::create()) {
            if (Scene* scene = gallery->createScene()) Director::getInstance()->pushScene(scene);
        }
    } else if (name == "share_btn_bg") {
        // The counter itself keeps growing and the remainder picks the picture: going from 3 to 4
        // gives 4 % 4 = 0, the first one again.
        ++s_iBackgroundCounter;
        setBackground(backgroundName(s_iBackgroundCounter % kBackgroundCount));
        KDAudioPlayer::getInstance()->playEffect("ui/bg_change.mp3");
    }
}

void ShareLayer::savePhoto() {
    // From here on buttons are ignored until onSaved runs. That is why the early returns below
    // call onSaved(false): a plain return would leave the screen deaf to its buttons.
    m_bReady = false;
    const Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    const int fw = static_cast<int>(frame.width);
    const int fh = static_cast<int>(frame.height);
    RefPtr<RenderTexture> canvas = RenderTexture::create(fw, fh);
    if (!canvas) {
        onSaved(false);
        return;
    }

    // Draw the screen without its buttons, scaled so one design unit is one photo pixel of
    // the device's frame.
    const Vec2 oldPosition = getPosition();
    // The layer on the screen is itself what gets drawn, so its placement is noted here and put
    // back after the drawing.
    const Vec2 oldAnchor = getAnchorPoint();
    const bool oldIgnore = isIgnoreAnchorPointForPosition();
    if (m_pStudioRoot) m_pStudioRoot->setVisible(false);
    // With a design width of 640 and a frame 1280 wide the scale is 2.
    setScale(fw / SCREEN_SIZE.width);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    // Together with the centred anchor this puts the middle of the layer in the middle of the
    // texture.
    setPosition(Vec2(fw / 2.0f, fh / 2.0f));

    // Has to come after the buttons are hidden and before the placement is restored, as the
    // picture takes the layer as it stands now.
    canvas->drawNow({this});

    setScale(1);
    if (m_pStudioRoot) m_pStudioRoot->setVisible(true);
    setAnchorPoint(oldAnchor);
    setIgnoreAnchorPointForPosition(oldIgnore);
    setPosition(oldPosition);

    KDAudioPlayer::getInstance()->playEffect("ui/button_camera.mp3");
    Image* picture = canvas->newImage(true);
    if (!picture) {
        onSaved(false);
        return;
    }
    CFSystemFunction system;
    system.saveToAlbum(
        picture, [this](bool success) { onSaved(success); }, kAlbumName);
    // Gives back the reference that newImage left with this method.
    picture->release();
}

void ShareLayer::onSaved(bool success) {
    m_bReady = true;
    if (ui::Widget* gallery = getUIChildByName("share_btn_gallery");
        success && gallery && !gallery->isVisible()) {
        // Done at the first successful save only; once the button is visible, later saves skip the
        // pop-in.
        gallery->setVisible(true);
        gallery->setScale(0);
        gallery->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
    }
    const char* message =
        success ? "Your image was saved to your Camera Roll! "
                : "This app does not have access to your photos.You can enable access in Privacy Setting!";
    kids::KDDialog* dialog = kids::KDDialog::show(this, message, "OK", "", kSaveDialogZOrder);
    if (dialog) {
        dialog->setName("saveImage");
        dialog->setTag(kDialogTag);
        dialog->setDelegate(this);
        s_pLastDialog = dialog;
    }
}

// Also serves public_btn_hand. With a dialog open, neither the sound nor the step back happens.
bool ShareLayer::onKeyReleased() {
    if (!isDialogOpen()) {
        KDAudioPlayer::getInstance()->playEffect("ui/button_previous.mp3");
        Director::getInstance()->popScene();
    }
    return false;
}

void ShareLayer::onPositiveClicked(Node* dialog) {
    // The OK of the save report arrives here too, under the name "saveImage", and needs no action.
    if (dialog && dialog->getName() == "home") Director::getInstance()->popToRootScene();
}

void ShareLayer::onNegativeClicked(Node*) {}
