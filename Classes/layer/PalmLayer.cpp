#include "layer/PalmLayer.h"

#include "framework/DisplayMetrics.h"
#include "layer/NailThumbnail.h"

using pavoFramework::CFVec2;

namespace {

struct NailPlace {
    float x, y, rotation, scale;
};

// Where each finger's nail lies on the hand picture, indexed by finger id - 1.
const NailPlace kNailPlaces[] = {
    {86.0f, 392.63f, -57.0f, 0.19f}, {201.71f, 679.97f, -9.0f, 0.19f}, {318.0f, 719.0f, 0.0f, 0.19f},
    {411.62f, 694.8f, 4.0f, 0.18f},  {532.08f, 579.59f, 22.0f, 0.14f},
};

}  // namespace

PalmLayer* PalmLayer::create() {
    auto* palm = new PalmLayer();
    return stage::finishCreate(palm, palm->init());
}

bool PalmLayer::init() {
    if (!stage::Layer::init()) return false;
    m_pNailMenu = stage::Menu::create();
    m_pNailMenu->setPosition(stage::Vec2(0, 0));
    addChild(m_pNailMenu, kZNails);

    // A missing hand picture is logged by the engine; the nails still work without it.
    if (auto* hand = stage::Sprite::create(kHandPicture)) {
        m_pHand = hand;
        hand->setPosition(CFVec2(349, 264, false, true));
        addChild(hand, kZHand);
    }

    for (int finger = kFingerOne; finger <= kFingerFive; ++finger) {
        stage::MenuItemSprite* button = getNailByType(finger);
        initNailStatusByType(finger, button);
        m_pNailMenu->addChild(button, kZNails);
        button->setTag(finger);
        m_mNailButtons[finger] = button;
    }
    return true;
}

stage::MenuItemSprite* PalmLayer::getNailByType(int finger) {
    auto found = m_mNailButtons.find(finger);
    if (found != m_mNailButtons.end()) return found->second;
    stage::Sprite* picture = stage::Sprite::create(kNailPicture);
    // The engine has logged the missing picture; an empty sprite keeps the button usable
    // and lets appNailToPalm give it a picture later.
    if (!picture) picture = stage::Sprite::create();
    // No pressed picture: the normal one is shown while pressed.
    return stage::MenuItemSprite::create(picture, nullptr,
                                         [this](stage::Ref* sender) { menuCallback(sender); });
}

void PalmLayer::initNailStatusByType(int finger, stage::Node* node) {
    if (!node || finger < kFingerOne || finger > kFingerFive) return;
    const NailPlace& place = kNailPlaces[finger - kFingerOne];
    node->setPosition(CFVec2(place.x, place.y, false, true));
    node->setRotation(place.rotation);
    node->setScale(place.scale);
}

void PalmLayer::appNailToPalm(stage::RenderTexture* canvas, int finger) {
    if (!canvas) return;
    stage::MenuItemSprite* button = getNailByType(finger);
    auto* picture = dynamic_cast<stage::Sprite*>(button->getNormalImage());
    if (!picture) return;
    // The button keeps the size it was made with (the nail picture's); the picture is stretched
    // over it, whatever the size of the texture it shows.
    const stage::Size full = button->getContentSize();
    stage::GLView* view = stage::Director::getInstance()->getOpenGLView();
    const float screenScale = button->getScale() * (view ? view->getScaleX() : 1.0f);
    const int factor = nail_thumbnail::averagingFactor(screenScale);
    stage::Texture2D* small = factor > 1 ? nail_thumbnail::averagedCopy(canvas, factor) : nullptr;
    if (small) {
        picture->setTexture(small);
        picture->setFlippedY(false);
    } else {
        picture->setTexture(canvas->getTexture());
        // Canvas textures are stored bottom row first.
        picture->setFlippedY(true);
    }
    const stage::Size shown = picture->getContentSize();
    if (shown.width > 0 && shown.height > 0)
        picture->setScale(full.width / shown.width, full.height / shown.height);
}

void PalmLayer::menuCallback(stage::Ref* sender) {
    auto* button = dynamic_cast<stage::Node*>(sender);
    if (!button || !m_nailListener) return;
    m_nailListener(button->getTag());
}
