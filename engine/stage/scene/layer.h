// Layer: a plain container node the size of the visible area that ignores its anchor.
// LayerColor: a layer filled with a solid colour (premultiplied blending).
#pragma once

#include "stage/scene/node.h"

namespace stage {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }

protected:
    LayerColor() = default;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace stage
