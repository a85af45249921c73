/*
 * Makes and draws a layer of one solid colour. The colour given at creation is split into the
 * node's own colour and opacity, so both can be changed or cascaded like those of other nodes, and
 * draw() emits one untextured quad from the displayed values.
 */
#include "stage/renderer/renderer.h"
#include "stage/scene/director.h"
#include "stage/scene/layer.h"
#include "stage/scene/quad_builder.h"

namespace stage {

LayerColor* LayerColor::create(const Color4B& color) {
    // The design frame covers the whole visible area under every policy the game uses.
    const Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    return finishCreate(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init(), which sets the content size to the visible area and would
    // overwrite this one.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // An empty layer adds no quad.
    if (m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    uint8_t color[4];
    premultipliedColor(m_displayedColor, m_displayedOpacity, color);
    Quad quad;
    makeQuad(quad, nodeToWorld, Rect(Vec2::ZERO, m_contentSize), 0, 0, 1, 1, color);
    renderer->addQuad(quad, nullptr, nullptr, m_blend);
}

}  // namespace stage
