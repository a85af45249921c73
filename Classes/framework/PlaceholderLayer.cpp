/*
 * Builds a fixed title card: a background at the screen centre on z 0 and the title above it on z
 * 10. scene() wraps the layer for showing, and create() runs init() before handing the layer to
 * the autorelease pool.
 */
#include "framework/PlaceholderLayer.h"

#include "framework/DisplayMetrics.h"

using pavoFramework::CFVec2;
using pavoFramework::SCREEN_SIZE;

namespace {
constexpr const char* kBackground = "bg/bg_home.jpg";
constexpr const char* kFont = "fonts/Marker Felt.ttf";
}

stage::Scene* PlaceholderLayer::scene() {
    stage::Scene* scene = stage::Scene::create();
    // If the layer fails to initialise, the caller still gets a scene, only an empty one.
    if (PlaceholderLayer* layer = create()) scene->addChild(layer);
    return scene;
}

PlaceholderLayer* PlaceholderLayer::create() {
    PlaceholderLayer* layer = new PlaceholderLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Not yet autoreleased here, so it is deleted directly.
    delete layer;
    return nullptr;
}

bool PlaceholderLayer::init() {
    if (!LayerBase::init()) return false;
    const stage::Vec2 centre = CFVec2(SCREEN_SIZE.width * 0.5f, SCREEN_SIZE.height * 0.5f, false, false);
    if (stage::FileUtils::getInstance()->isFileExist(kBackground)) {
        if (stage::Sprite* bg = stage::Sprite::create(kBackground)) {
            bg->setPosition(centre);
            addChild(bg, 0);
        }
    } else {
        addChild(stage::LayerColor::create(stage::Color4B(255, 214, 230, 255), SCREEN_SIZE.width,
                                           SCREEN_SIZE.height),
                 0);
    }
    // Without a label the card just has no title; init() still succeeds.
    if (stage::Label* title = stage::Label::createWithTTF("Glimmerly", kFont, 72)) {
        title->setTextColor(stage::Color4B(214, 51, 132, 255));
        title->setPosition(CFVec2(320, 600, false, true));
        addChild(title, 10);
    }
    return true;
}
