#include "Depends/Scribble/ScribbleShapeNode.h"

using namespace stage;

ScribbleShapeNode* ScribbleShapeNode::create(const Size& canvasSize) {
    auto* node = new ScribbleShapeNode();
    return stage::finishCreate(node, node->init(canvasSize));
}

// The node is built straight onto a shape painter, so only the shape shader is compiled.
ScribbleShapeNode::ScribbleShapeNode() : ScribbleNode(std::make_unique<ScribbleShape>(Sprite::create())) {}

bool ScribbleShapeNode::init(const Size& canvasSize) {
    if (!ScribbleNode::init(canvasSize)) return false;
    getCanvas()->getSprite()->setBlendFunc({blend::ONE, blend::ONE_MINUS_SRC_ALPHA});
    return true;
}

ScribbleShape* ScribbleShapeNode::getScribble() const {
    return static_cast<ScribbleShape*>(ScribbleNode::getScribble());
}

bool ScribbleShapeNode::setShape(const std::string& file, const Vec2& position) {
    // A missing picture is logged once by the texture cache; the current shape then stays.
    Sprite* shape = Sprite::create(file);
    if (!shape) return false;
    shape->setPosition(position);
    getScribble()->setShape(shape);
    return true;
}

bool ScribbleShapeNode::setShape(const std::string& file) { return setShape(file, canvasCentre()); }

bool ScribbleShapeNode::useTargetColor(const Color4F& color) {
    getScribble()->setTarget(color);
    return true;
}
