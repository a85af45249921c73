#include "stage/scene/layer.h"

#include "stage/scene/director.h"

namespace stage {

Layer* Layer::create() {
    Layer* layer = new Layer();
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    // Layers are placed by their bottom-left corner but turn and scale about their centre.
    m_ignoreAnchor = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace stage
