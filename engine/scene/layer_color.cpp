/*
 * Both create overloads return null and initWithColor returns false, whatever the colour or size;
 * draw submits nothing.
 */
#include "scene/layer.h"
namespace stage {
LayerColor* LayerColor::create(const Color4B&) { return nullptr; }
LayerColor* LayerColor::create(const Color4B&, float, float) { return nullptr; }
bool LayerColor::initWithColor(const Color4B&, float, float) { return false; }
void LayerColor::draw(Renderer*, const AffineTransform&) {}
}  // namespace stage
