/*
 * Holds one 4 x 4 identity projection and hands out a pointer to it; the drawing, target and
 * scissor calls record nothing, so the queue always reports itself empty.
 */
#include "renderer/renderer.h"
namespace stage {
struct Renderer::Impl { float projection[16] = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1}; };
Renderer::Renderer() : m_impl(new Impl) {}
Renderer::~Renderer() { delete m_impl; }
void Renderer::addQuad(const Quad&, Texture2D*, GLProgram*, const BlendFunc&) {}
void Renderer::addCustom(const std::function<void()>&) {}
void Renderer::pushRenderTarget(RenderTexture*) {}
void Renderer::popRenderTarget() {}
void Renderer::addClear(const Color4F&) {}
void Renderer::pushScissor(const Rect&) {}
void Renderer::popScissor() {}
void Renderer::render() {}
void Renderer::clearQueue() {}
bool Renderer::isQueueEmpty() const { return true; }
// Points into m_impl, so it must not be used after this renderer is destroyed.
const float* Renderer::getCurrentProjection() const { return m_impl->projection; }
void Renderer::beginFrame(const Color4F&) {}
}  // namespace stage
