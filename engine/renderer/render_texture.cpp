#include "renderer/render_texture.h"
#include "scene/sprite.h"
namespace stage {
RenderTexture* RenderTexture::create(int, int, bool) { return nullptr; }
bool RenderTexture::initWithSize(int, int, bool) { return false; }
RenderTexture::~RenderTexture() {}
void RenderTexture::begin() {}
void RenderTexture::beginWithClear(float, float, float, float) {}
void RenderTexture::end() {}
void RenderTexture::clear(float, float, float, float) {}
Texture2D* RenderTexture::getTexture() const { return nullptr; }
Image* RenderTexture::newImage(bool) { return nullptr; }
bool RenderTexture::saveToFile(const std::string&) { return false; }
void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentToWorld) { Node::visit(renderer, parentToWorld); }
void RenderTexture::saveForBackground() {}
void RenderTexture::restoreFromBackground() {}
}  // namespace stage
