/*
 * Shows a hint picture as a child at the node's own origin and keeps the whole node pulsing;
 * without the picture the node still exists and pulses, empty.
 */
#include "layer/ToeTipNode.h"

#include "stage/scene/actions.h"
#include "stage/scene/sprite.h"

ToeTipNode* ToeTipNode::create() {
    auto* tip = new ToeTipNode();
    return stage::finishCreate(tip, tip->init());
}

bool ToeTipNode::init() {
    if (!Node::init()) return false;
    initData();
    return true;
}

void ToeTipNode::initData() {
    // Fading the bubble fades its picture.
    setCascadeOpacityEnabled(true);
    if (stage::Sprite* hint = stage::Sprite::create(kPicture)) {
        hint->setPosition(stage::Vec2::ZERO);
        addChild(hint);
    }
    // The last step ends at scale 1.0, so each round joins the next without a jump.
    runAction(stage::RepeatForever::create(stage::Sequence::create(stage::ScaleTo::create(0.5f, 1.05f),
                                                                   stage::ScaleTo::create(1.0f, 0.95f),
                                                                   stage::ScaleTo::create(0.5f, 1.0f))));
}
