/*
 * Creates a node sized to the director's visible area.
 */
#include "stage/scene/scene.h"

#include "stage/scene/director.h"

namespace stage {

Scene* Scene::create() {
    Scene* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    m_ignoreAnchor = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The size is taken at init; Scene has no code that follows later changes.
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace stage
