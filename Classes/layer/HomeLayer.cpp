#include "layer/HomeLayer.h"

#include "Depends/extend/KDAdBridge.h"
#include "Depends/extend/KDAudioPlayer.h"
#include "framework/DisplayMetrics.h"
#include "layer/GalleryLayer.h"
#include "layer/GameLayer.h"

using namespace stage;

namespace {
bool s_bFirstEntry = true;
}

bool HomeLayer::isFirstEntry() { return s_bFirstEntry; }
void HomeLayer::setFirstEntry(bool first) { s_bFirstEntry = first; }

Scene* HomeLayer::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    // A missing layout leaves the scene empty rather than failing the launch.
    if (HomeLayer* layer = HomeLayer::create()) scene->addChild(layer);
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
        m_pBackground->setPosition(Vec2(pavoFramework::SCREEN_SIZE.width / 2, pavoFramework::SCREEN_SIZE.height / 2));
        addChild(m_pBackground, 0);
    }
    return true;
}

void HomeLayer::onEnter() {
    LayerBase::onEnter();
    kids::KDAdBridge::getInstance()->removeAd(kids::KDAdBridge::kAdKindBanner);
    if (s_bFirstEntry) {
        s_bFirstEntry = false;
        m_pSystemFunction->showNewsBlast(NewsBlastModeDefault);
        KDAudioPlayer::getInstance()->playEffect("update_v11/Shimmerly.mp3");
    }
    KDAudioPlayer::getInstance()->playBackGroundMusic("bg/piano-bar.mp3");
    syncMusicCheckBox();
}

void HomeLayer::onUIButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    HomeLayerBase::onUIButtonClicked(sender, type);
    Node* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
    case kHomeTagPlay: {
        KDAudioPlayer::getInstance()->playEffect("ui/button_play.mp3");
        if (GameLayer* game = GameLayer::create()) {
            if (Scene* scene = game->createScene()) Director::getInstance()->pushScene(scene);
        }
        break;
    }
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
